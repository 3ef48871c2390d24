# A developer program that writes the exports of the sample comic into a folder, for looking at
# them (not installed, not a test):
#   build/ovlin-export-sample <folder> [output name...]
# It sits next to Resources/ so that it finds the bundled fonts and assets; the sample project
# comes from the tests' shared fixtures.

file(GLOB OVLIN_EXPORT_SAMPLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/export-sample/*.cpp)

add_executable(ovlin-export-sample ${OVLIN_EXPORT_SAMPLE_SOURCES})
target_include_directories(ovlin-export-sample PRIVATE ${CMAKE_SOURCE_DIR}/Tests)
target_link_libraries(ovlin-export-sample PRIVATE OvlinKit Qt6::Core Qt6::Gui)
