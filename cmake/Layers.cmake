# The layers of the game, from the bottom. A layer may include its own folder and those of the
# layers below it, and links only those; an upward call goes through an interface the lower layer
# defines, implemented above and wired where the scene is built (game/MainScene.cpp).
#
#   engine   the engine modules (each sees engine/ only)
#   sdk      service clients on the engine alone
#   content  tables, records, progress, the player profile store
#   services sound, analytics bridge, advert flow
#   gameplay racers, scoring, level objects, cameras
#   screens  the screen state machine, screens and dialogs, the HUD
#   game     GameState: start-up, loading, purchase and advert flows; MainScene wires the scene
#   autoplay the bots, playing through the real input path
#   app      the program; the only one to link desktop/
#
# desktop/ implements engine/platform and sees engine/ and itself only.
set(ZD_LAYERS engine sdk content services gameplay screens game autoplay app)

# zd_layer_view(out layer): the folders that layer may include.
function(zd_layer_view out layer)
  if(layer STREQUAL "desktop")
    set(${out} engine desktop PARENT_SCOPE)
    return()
  endif()
  list(FIND ZD_LAYERS ${layer} top)
  if(top LESS 0)
    message(FATAL_ERROR "zd_layer_view: '${layer}' is no layer (layers: ${ZD_LAYERS})")
  endif()
  list(SUBLIST ZD_LAYERS 0 ${top} view)
  list(APPEND view ${layer})
  if(layer STREQUAL "app")
    list(APPEND view desktop)
  endif()
  set(${out} ${view} PARENT_SCOPE)
endfunction()

# zd_layer(layer LINKS libs... [EXCLUDING regex] [SOURCES extra...]): the library zd_<layer> of
# the sources of the layer's folder, seeing its layer's view.
function(zd_layer layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXCLUDING" "SOURCES;LINKS")
  zd_sources(sources ${layer} EXCLUDING "${arg_EXCLUDING}")
  zd_layer_view(view ${layer})
  zd_library(zd_${layer} SOURCES ${sources} ${arg_SOURCES} SEES ${view} LINKS ${arg_LINKS})
endfunction()

# zd_test_exception(folder to FILES files...): lets the test files of tests/<folder>/ listed
# include headers of <to>, a layer above <folder> (the check: tests/TestIncludes.cmake).
function(zd_test_exception folder to)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "FILES")
  foreach(file IN LISTS arg_FILES)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/tests/${folder}/${file})
      message(FATAL_ERROR "zd_test_exception(${folder} ${to}): tests/${folder}/${file} does not "
                          "exist; take it out of cmake/TestLayerExceptions.cmake")
    endif()
    set_property(GLOBAL APPEND PROPERTY ZD_TEST_EXCEPT_${folder} "${file}:${to}")
  endforeach()
endfunction()
