# A review sheet of the 65 templates' chooser thumbnails, each beside the page renderer's drawing
# of the same page, on demand (not part of 'all'):
#   cmake --build <build> --target OvlinTemplateContactSheet
# writes <build>/template-contact-sheet.png.

add_executable(ovlin-template-contact-sheet EXCLUDE_FROM_ALL
  ${CMAKE_SOURCE_DIR}/tools/template-contact-sheet/main.cpp)
target_link_libraries(ovlin-template-contact-sheet PRIVATE Ovlin)

add_custom_target(OvlinTemplateContactSheet
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:ovlin-template-contact-sheet> ${CMAKE_BINARY_DIR}/template-contact-sheet.png
  DEPENDS ovlin-template-contact-sheet
  COMMENT "Writing the template thumbnails' contact sheet to template-contact-sheet.png"
  VERBATIM)
