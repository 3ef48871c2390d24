# The symbol icons: scripts/setup.d/30-icons.sh keeps the icon set's regular and fill weights in
# .cache/icons/Icons; every build copies the icons that tools/icons/symbols.tsv maps, each as
# Resources/Icons/<symbol name>.svg, with the set's licence text (changed files only), and
# removes icons whose row has gone. Without the set-up step the folder stays empty and the tests
# that need the icons skip.

set(OVLIN_ICON_STAGE ${CMAKE_SOURCE_DIR}/.cache/icons/Icons)
set(OVLIN_ICON_TABLE ${CMAKE_SOURCE_DIR}/tools/icons/symbols.tsv)
set(OVLIN_ICON_COPY_SCRIPT ${CMAKE_BINARY_DIR}/CopySymbolIcons.cmake)
file(WRITE ${OVLIN_ICON_COPY_SCRIPT} [=[
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY "${DESTINATION}")
if(NOT IS_DIRECTORY "${SOURCE}")
  return()
endif()
file(STRINGS "${TABLE}" rows)
set(copied)
foreach(row IN LISTS rows)
  string(REPLACE "\t" ";" fields "${row}")
  list(LENGTH fields count)
  if(NOT count EQUAL 3)
    message(WARNING "symbols.tsv: a row needs a symbol, an icon and a weight: '${row}'")
    continue()
  endif()
  list(GET fields 0 symbol)
  list(GET fields 1 icon)
  list(GET fields 2 weight)
  if(symbol STREQUAL "symbol")
    continue()
  endif()
  if(weight STREQUAL "regular")
    set(file "${SOURCE}/regular/${icon}.svg")
  elseif(weight STREQUAL "fill")
    set(file "${SOURCE}/fill/${icon}-fill.svg")
  else()
    message(WARNING "symbols.tsv: ${symbol} has the unknown weight '${weight}'")
    continue()
  endif()
  if(NOT EXISTS "${file}")
    message(WARNING "symbols.tsv: ${symbol} names ${file}, which the icon set lacks")
    continue()
  endif()
  file(COPY_FILE "${file}" "${DESTINATION}/${symbol}.svg" ONLY_IF_DIFFERENT)
  list(APPEND copied "${symbol}.svg")
endforeach()
file(COPY_FILE "${SOURCE}/LICENSE.txt" "${DESTINATION}/LICENSE.txt" ONLY_IF_DIFFERENT)
file(GLOB present RELATIVE "${DESTINATION}" "${DESTINATION}/*.svg")
foreach(name IN LISTS present)
  if(NOT name IN_LIST copied)
    file(REMOVE "${DESTINATION}/${name}")
  endif()
endforeach()
]=])
add_custom_target(OvlinSymbolIcons ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${OVLIN_ICON_STAGE} -DTABLE=${OVLIN_ICON_TABLE}
          -DDESTINATION=${OVLIN_RESOURCES_DIR}/Icons -P ${OVLIN_ICON_COPY_SCRIPT}
  COMMENT "Copying the symbol icons"
  VERBATIM)
add_dependencies(Ovlin OvlinSymbolIcons)
