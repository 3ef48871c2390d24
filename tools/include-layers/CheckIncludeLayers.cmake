# Checks that the application's folders depend on each other in one direction only, from the top
# layer down, so that no two folders depend on each other. Run as
#   cmake -DSOURCE_DIR=<checkout>/Sources/Ovlin -P CheckIncludeLayers.cmake
# It fails with every include that reaches up (or sideways into a folder not listed here), and
# with every function declared in a folder's header but defined in a folder above it: such a
# header promises what its own layer cannot keep, and whoever includes it depends on the layer
# above without an include that shows it.

cmake_minimum_required(VERSION 3.25)

# Lowest first: a folder may include only the folders before it.
set(LAYERS Design Document Canvas Workspace Panels Inspector ExportCenter Story App)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "Give SOURCE_DIR, the application's source folder.")
endif()

# What a header declares at namespace level, read line by line from its first column (members
# and bodies are indented): free functions by name, and the classes, structs and namespaces whose
# functions are defined elsewhere as Scope::name.
set(FUNCTION_LINE "^[A-Za-z_][^(;=]*[ *&]([A-Za-z_][A-Za-z0-9_]*)\\(")
set(SCOPE_LINE "^(class|struct|namespace)[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
set(NOT_A_FUNCTION "^(class|struct|enum|union|using|typedef|namespace|template|friend|return|static_assert)[ \t<]")
# A definition in a source file: a line at the first column that names a function (qualified or
# not) and does not end its statement.
set(DEFINITION_LINE "^([^(;=]*[ *&])?(([A-Za-z_][A-Za-z0-9_]*)::)?~?([A-Za-z_][A-Za-z0-9_]*)\\(")

file(GLOB FOLDERS LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(violations "")
set(misplaced "")

# First pass: the includes, and what each folder's headers declare.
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

    if(NOT file MATCHES "\\.h$")
      continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[A-Za-z_]")
    foreach(line IN LISTS lines)
      # (The match that names the scope comes last, since every MATCHES sets CMAKE_MATCH_n.)
      if(NOT line MATCHES ";$" AND line MATCHES "${SCOPE_LINE}")
        list(APPEND scope_${CMAKE_MATCH_2} ${file})
      elseif(NOT line MATCHES "${NOT_A_FUNCTION}" AND line MATCHES "${FUNCTION_LINE}")
        list(APPEND function_${CMAKE_MATCH_1} ${file})
      endif()
    endforeach()
  endforeach()
endforeach()

# Second pass: every definition in a folder above the header that declares it. A class's or
# namespace's function counts wherever it is defined; a free function only where its file
# includes the header, since a file's own helper may share a name with a function elsewhere.
foreach(folder IN LISTS FOLDERS)
  list(FIND LAYERS ${folder} rank)
  if(rank EQUAL -1)
    continue()
  endif()
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS sources)
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    list(TRANSFORM includes REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]*)\".*" "\\1")
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[A-Za-z_~]")
    foreach(line IN LISTS lines)
      if(line MATCHES ";$" OR line MATCHES "${NOT_A_FUNCTION}" OR NOT line MATCHES "${DEFINITION_LINE}")
        continue()
      endif()
      set(scope "${CMAKE_MATCH_3}")
      set(name "${CMAKE_MATCH_4}")
      if(scope)
        set(headers ${scope_${scope}})
        set(what "${scope}::${name}")
      else()
        set(headers "")
        foreach(header IN LISTS function_${name})
          if(header IN_LIST includes)
            list(APPEND headers ${header})
          endif()
        endforeach()
        set(what "${name}")
      endif()
      foreach(header IN LISTS headers)
        string(REGEX REPLACE "/.*" "" owner "${header}")
        list(FIND LAYERS ${owner} ownerRank)
        if(ownerRank LESS rank)
          string(APPEND misplaced "  ${what}: declared in ${header}, defined in ${file}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

set(failure "")
if(violations)
  string(APPEND failure "Includes that reach a higher layer (${LAYERS}, lowest first):\n${violations}")
endif()
if(misplaced)
  string(APPEND failure "Functions declared in one layer and defined in a higher one:\n${misplaced}")
endif()
if(failure)
  message(FATAL_ERROR "${failure}")
endif()
message(STATUS "The application's folders depend downwards only: ${LAYERS}")
