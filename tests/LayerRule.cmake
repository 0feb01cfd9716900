# The layer rule, proven each run: a probe including one header is compiled with a library's own
# include flags. A forbidden include must fail for the header not being found (not for any other
# error); an allowed one must compile, so the probes themselves are known to work.
#
# zd_layer_probe(test target ALLOWED|FORBIDDEN headers...)
function(zd_layer_probe test target verdict)
  set(probe ${CMAKE_CURRENT_BINARY_DIR}/layer-probes/${test}.cpp)
  set(text "// Compiled by the test LayerRule.${test} with the include flags of ${target}.\n")
  foreach(header IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${header})
      message(FATAL_ERROR "LayerRule.${test}: ${header} does not exist; probe a header that does")
    endif()
    string(APPEND text "#include \"${header}\"\n")
  endforeach()
  file(CONFIGURE OUTPUT ${probe} CONTENT "${text}")
  # The compiler's own directories stay out: named with -I they would upset #include_next.
  set(includes "$<FILTER:$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>>,EXCLUDE,^/usr/include$>")
  add_test(NAME LayerRule.${test}
           COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only "$<$<BOOL:${includes}>:-I$<JOIN:${includes},;-I>>" ${probe}
           COMMAND_EXPAND_LISTS)
  if(verdict STREQUAL "FORBIDDEN")
    list(LENGTH ARGN count)
    if(NOT count EQUAL 1)
      message(FATAL_ERROR "LayerRule.${test}: a forbidden probe includes one header")
    endif()
    string(REPLACE "." "\\." pattern "${ARGN}")
    set_tests_properties(LayerRule.${test} PROPERTIES
                         PASS_REGULAR_EXPRESSION "${pattern}: No such file or directory" LABELS layers)
  else()
    set_tests_properties(LayerRule.${test} PROPERTIES LABELS layers)
  endif()
endfunction()

zd_layer_probe(GameplayCannotIncludeGame    zd_gameplay  FORBIDDEN game/GameState.h)
zd_layer_probe(GameplayCannotIncludeScreens zd_gameplay  FORBIDDEN screens/GameUI.h)
zd_layer_probe(GameplaySeesItsLayers        zd_gameplay  ALLOWED   gameplay/PlayContext.h
                                                                   services/SoundManager.h
                                                                   content/Data.h
                                                                   engine/scene/Scene.h)
zd_layer_probe(ScreensCannotIncludeGame     zd_screens   FORBIDDEN game/GameState.h)
zd_layer_probe(ScreensCannotIncludeAutoplay zd_screens   FORBIDDEN autoplay/AutoplayBot.h)
zd_layer_probe(GameplayCannotIncludeAutoplay zd_gameplay FORBIDDEN autoplay/AutoplayBot.h)
zd_layer_probe(ScreensSeesItsLayers         zd_screens   ALLOWED   screens/GameUI.h
                                                                   gameplay/GamePlayer.h)
zd_layer_probe(ServicesCannotIncludeGameplay zd_services FORBIDDEN gameplay/GamePlayer.h)
zd_layer_probe(ContentCannotIncludeGameplay zd_content   FORBIDDEN gameplay/GamePlayer.h)
zd_layer_probe(SdkCannotIncludeContent      zd_sdk       FORBIDDEN content/Data.h)
zd_layer_probe(EngineCannotIncludeSdk       engine_scene FORBIDDEN sdk/EventDispatcher.h)
zd_layer_probe(EngineSeesEngine             engine_scene ALLOWED   engine/scene/Scene.h)
zd_layer_probe(DesktopCannotIncludeGame     zd_desktop   FORBIDDEN game/GameState.h)
zd_layer_probe(GameCannotIncludeDesktop     zd_game      FORBIDDEN desktop/DesktopConsentService.h)
