# brimwald_game_library(<folder> [DEPENDS <folder>...])
# Makes the static library brimwald_<folder> for one game folder. It links the engine layer and the game
# folders it names, and nothing else: before it compiles, a check fails the build when a file of the folder
# includes a header of a game folder it does not name (see cmake/CheckIncludes.cmake).
set(BRIMWALD_GAME_FOLDERS core story tutorial towerdefense runner shop_ads menus)

function(brimwald_game_library folder)
  cmake_parse_arguments(arg "" "" "DEPENDS" ${ARGN})
  set(target brimwald_${folder})
  add_library(${target} STATIC)
  # Types register themselves from static initialisers, so every object file of a library must be kept.
  target_link_libraries(${target} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,brimwald_platform>")
  foreach(dep IN LISTS arg_DEPENDS)
    if(NOT dep IN_LIST BRIMWALD_GAME_FOLDERS)
      message(FATAL_ERROR "brimwald_game_library(${folder}): '${dep}' is not a game folder")
    endif()
    target_link_libraries(${target} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,brimwald_${dep}>")
  endforeach()
  brimwald_warnings(${target})
  target_precompile_headers(${target} PRIVATE ${BRIMWALD_PCH})

  string(REPLACE ";" "," allowed "${folder};${arg_DEPENDS}")
  string(REPLACE ";" "," folders "${BRIMWALD_GAME_FOLDERS}")
  add_custom_target(${target}_includes
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DFOLDER=${folder} -DALLOWED=${allowed}
            -DFOLDERS=${folders} -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking the includes of ${folder}/"
    VERBATIM)
  add_dependencies(${target} ${target}_includes)
  set_property(GLOBAL APPEND PROPERTY BRIMWALD_GAME_LIBRARIES ${target})
  # Deferred arguments are read when the call runs, so the name is written into the call now.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL brimwald_game_library_finish ${target})")
endfunction()

# A folder whose sources are still to come gets an empty unit, so its library exists for its dependents.
function(brimwald_game_library_finish target)
  get_target_property(sources ${target} SOURCES)
  if(NOT sources)
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${empty} "// This game folder has no sources yet.\n")
    target_sources(${target} PRIVATE ${empty})
  endif()
endfunction()
