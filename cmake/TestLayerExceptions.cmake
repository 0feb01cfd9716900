# The layer rule has no exception for the game's own sources.
#
# Some tests of a layer run it inside the whole game (the real scene with its game state, or the
# screenshot fixture of tests/app): those files may include the game's headers. The compiler
# holds the sources to their layer; for tests, LayerRule.TestFilesIncludeTheirLayers checks this
# list, and a file listed that no longer exists stops the configuration.
zd_test_exception(gameplay game FILES
  CameraRacer_test.cpp Coins_test.cpp RacerFixture.h)
zd_test_exception(gameplay screens FILES
  CpuRacer_test.cpp)
zd_test_exception(screens game FILES
  ConsentOverLoading_test.cpp ScreensFixture.h)
zd_test_exception(screens app FILES
  GameOverRender_test.cpp GateGiftRender_test.cpp LevelPopupRender_test.cpp StarRoadRender_test.cpp)
zd_test_exception(desktop services FILES
  AdWrapper_test.cpp AdWrapperRaces_test.cpp AdWrapperFixture.h)
zd_test_exception(desktop sdk FILES
  AdWrapper_test.cpp AdWrapperRaces_test.cpp AdWrapperFixture.h)
zd_test_exception(game desktop FILES
  GameAdverts_test.cpp)
zd_test_exception(autoplay desktop FILES
  AutoplayAdverts_test.cpp)
