# Runs the layer check over the small tree in fixture/, whose Panels and Story folders define
# functions declared by a Workspace header, and expects it to fail with exactly the definitions
# that belong to that header. Run as
#   cmake -P CheckIncludeLayersFixture.cmake

cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/fixture
          -P ${CMAKE_CURRENT_LIST_DIR}/CheckIncludeLayers.cmake
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)

set(problems "")
if(result EQUAL 0)
  string(APPEND problems "  the check passed\n")
endif()
foreach(expected
    "installPanelSheets: declared in Workspace/WorkspaceSheets.h, defined in Panels/PanelSheets.cpp"
    "SheetTable::add: declared in Workspace/WorkspaceSheets.h, defined in Panels/PanelSheets.cpp")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    string(APPEND problems "  missing: ${expected}\n")
  endif()
endforeach()
foreach(unexpected "WorkspacePictureImport.cpp" "StoryHelpers.cpp" "Includes that reach")
  string(FIND "${output}" "${unexpected}" at)
  if(NOT at EQUAL -1)
    string(APPEND problems "  reported wrongly: ${unexpected}\n")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "The layer check misjudged its fixture:\n${problems}Its output:\n${output}")
endif()
message(STATUS "The layer check reports the fixture's definitions above their headers, and only those")
