# Checks that the application's folders include each other in one direction only, from the top
# layer down, so that no two folders depend on each other. Run as
#   cmake -DSOURCE_DIR=<checkout>/Sources/Ovlin -P CheckIncludeLayers.cmake
# It fails with every include that reaches up (or sideways into a folder not listed here).

# Lowest first: a folder may include only the folders before it.
set(LAYERS Design Document Canvas Workspace Panels Inspector ExportCenter Story App)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "Give SOURCE_DIR, the application's source folder.")
endif()

file(GLOB FOLDERS LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(violations "")
foreach(folder IN LISTS FOLDERS)
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${folder})
    continue()
  endif()
  list(FIND LAYERS ${folder} rank)
  if(rank EQUAL -1)
    string(APPEND violations "  ${folder}/ is in no layer\n")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[A-Za-z]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([A-Za-z]+)/.*" "\\1" target "${line}")
      if(NOT IS_DIRECTORY ${SOURCE_DIR}/${target} OR target STREQUAL folder)
        continue() # the framework's folders, or its own
      endif()
      list(FIND LAYERS ${target} targetRank)
      if(targetRank EQUAL -1 OR targetRank GREATER rank)
        string(STRIP "${line}" line)
        string(APPEND violations "  ${file}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes that reach a higher layer (${LAYERS}, lowest first):\n${violations}")
endif()
message(STATUS "The application's folders include downwards only: ${LAYERS}")
