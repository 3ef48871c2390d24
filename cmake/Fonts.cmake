# The bundled fonts: scripts/setup.d/20-fonts.sh prepares them, each under its manifest file name
# with its licence text, in .cache/fonts/Fonts; every build copies that folder (changed files
# only) into Resources/Fonts. Without the set-up step the folder stays empty and the tests that
# need the fonts skip.
#
# The framework's font registry reads the installed fonts through fontconfig, and describes a
# registered font file through FreeType from the bytes it read once.

find_package(PkgConfig REQUIRED)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
target_link_libraries(OvlinKit PRIVATE PkgConfig::FONTCONFIG PkgConfig::FREETYPE)

set(OVLIN_FONT_STAGE ${CMAKE_SOURCE_DIR}/.cache/fonts/Fonts)
set(OVLIN_FONT_COPY_SCRIPT ${CMAKE_BINARY_DIR}/CopyBundledFonts.cmake)
file(WRITE ${OVLIN_FONT_COPY_SCRIPT} [=[
file(MAKE_DIRECTORY "${DESTINATION}")
if(IS_DIRECTORY "${SOURCE}")
  file(GLOB files LIST_DIRECTORIES false "${SOURCE}/*.ttf" "${SOURCE}/*.txt")
  # file(COPY) skips files whose copy already has the same time stamp.
  if(files)
    file(COPY ${files} DESTINATION "${DESTINATION}")
  endif()
endif()
]=])
add_custom_target(OvlinBundledFonts ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${OVLIN_FONT_STAGE} -DDESTINATION=${OVLIN_RESOURCES_DIR}/Fonts
          -P ${OVLIN_FONT_COPY_SCRIPT}
  COMMENT "Copying the bundled fonts"
  VERBATIM)
add_dependencies(OvlinKit OvlinBundledFonts)
