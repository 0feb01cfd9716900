# Temporary exceptions to the layer rule: files that still include a header of a layer above
# their own while their calls move to typed seams. Each entry lets only the files listed see the
# one higher folder, and declares the link cycle that needs. Empty this table as the includes go;
# a file listed that no longer exists stops the configuration, so the table cannot go stale.
zd_layer_exception(content gameplay FILES
  LevelBuild.cpp)
zd_layer_exception(services game FILES
  SoundManager.cpp)
zd_layer_exception(gameplay game FILES
  CameraAbove.cpp CameraRacer.cpp CoinPlacement.cpp GamePlayer.cpp GamePlayerAutoJump.cpp
  GamePlayerCollisions.cpp GamePlayerFlight.cpp GamePlayerLanding.cpp Pickup.cpp SceneLighting.cpp)
zd_layer_exception(screens game FILES
  ButtonSquash.cpp GameUI.cpp GameUIDialogs.cpp UIDebug.cpp UIDialogue.cpp UIGDPR.cpp UIGame.cpp
  UIGameOver.cpp UIGameRacer.cpp UILevel.cpp UILevelPopup.cpp UIMainMenu.cpp UIMainMenuButtons.cpp
  UIScroll.cpp UITutorial.cpp)

# Test files with the same kind of include (checked by the test LayerRule.TestFilesIncludeTheirLayers).
# "app" is the screenshot fixture of tests/app.
zd_test_exception(content gameplay FILES
  DataFixture.h PersistenceFixture.h)
zd_test_exception(gameplay game FILES
  CameraRacer_test.cpp Coins_test.cpp RacerFixture.h)
zd_test_exception(screens game FILES
  ConsentOverLoading_test.cpp ScreensFixture.h)
zd_test_exception(screens app FILES
  GameOverRender_test.cpp GateGiftRender_test.cpp LevelPopupRender_test.cpp)
