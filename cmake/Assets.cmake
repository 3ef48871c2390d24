# The comic asset library: a generator program draws every file of the asset catalog into
# Resources/CompanyComicAssets. Nothing it draws is committed; the stamp makes later builds skip
# the drawing until the generator, the catalog or the bundled fonts change.

file(GLOB OVLIN_ASSET_GENERATOR_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/tools/asset-generator/*.cpp
  ${CMAKE_SOURCE_DIR}/tools/asset-generator/*.h)

add_executable(ovlin-asset-generator ${OVLIN_ASSET_GENERATOR_SOURCES})
target_link_libraries(ovlin-asset-generator PRIVATE OvlinKit Qt6::Core Qt6::Gui)
if(TARGET Qt6::Svg)
  # Only the review sheets read SVG back; the balloons themselves are written as text.
  target_link_libraries(ovlin-asset-generator PRIVATE Qt6::Svg)
  target_compile_definitions(ovlin-asset-generator PRIVATE OVLIN_HAVE_QTSVG=1)
endif()
set_target_properties(ovlin-asset-generator PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools
  # The generator reads only the asset catalog from OvlinKit. Relinking it after every change
  # of the library would redraw the whole library; the catalog sources are listed below instead.
  LINK_DEPENDS_NO_SHARED ON)

set(OVLIN_ASSETS_DIR ${OVLIN_RESOURCES_DIR}/CompanyComicAssets)
set(OVLIN_ASSETS_STAMP ${CMAKE_BINARY_DIR}/tools/company-comic-assets.stamp)
# The sound effects are lettered in the bundled display fonts when they are installed.
file(GLOB OVLIN_ASSET_FONTS CONFIGURE_DEPENDS ${OVLIN_RESOURCES_DIR}/Fonts/*.ttf)

add_custom_command(
  OUTPUT ${OVLIN_ASSETS_STAMP}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${OVLIN_SANITIZER_ENVIRONMENT}
          $<TARGET_FILE:ovlin-asset-generator> --output ${OVLIN_ASSETS_DIR} --fonts ${OVLIN_RESOURCES_DIR}/Fonts
  COMMAND ${CMAKE_COMMAND} -E touch ${OVLIN_ASSETS_STAMP}
  DEPENDS ovlin-asset-generator
          ${CMAKE_SOURCE_DIR}/Sources/OvlinKit/Catalogs/ComicAssetCatalog.cpp
          ${CMAKE_SOURCE_DIR}/Sources/OvlinKit/Catalogs/ComicAssetCatalog.h
          ${OVLIN_ASSET_FONTS}
  COMMENT "Drawing the comic asset library"
  VERBATIM)

add_custom_target(OvlinComicAssets ALL DEPENDS ${OVLIN_ASSETS_STAMP})

# Review sheets of every collection, on demand (not part of 'all'):
#   cmake --build <build> --target OvlinAssetContactSheets
add_custom_target(OvlinAssetContactSheets
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:ovlin-asset-generator> --output ${OVLIN_ASSETS_DIR}
          --contact-sheets ${CMAKE_BINARY_DIR}/asset-contact-sheets
  DEPENDS OvlinComicAssets
  COMMENT "Writing contact sheets of the comic asset library to asset-contact-sheets/"
  VERBATIM)
