# Read by ctest after the discovered tests are defined: every test runs headless, and a run with
# leak detection on (ASAN_OPTIONS=detect_leaks=1, as scripts/test.sh runs) leaves out what
# tests/lsan.supp lists. Set here because a list of variables given to gtest_discover_tests reaches
# the tests as its first entry only.
if(qh-tests_TESTS)
  set_tests_properties(${qh-tests_TESTS} PROPERTIES ENVIRONMENT
    "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp")
  # Label `long`: tests that play whole screens or whole data sets for minutes under the sanitizers,
  # where they repeat the paths that shorter tests of the same screen kind check there: the solvers'
  # play-throughs of many levels, rooms or scenes, the faerie on every match-three board of each
  # mode and clear of what every level draws, every shipped board where its file puts it, her help
  # boxes on what every level draws as its solver plays it, the tour of screen changes, the intro
  # and the ending played whole, a
  # time-trial card played from the title, the saves cut at every write, the join of
  # every looping file, the loudness and width of every track; and screen plays whose kind keeps a
  # shorter representative in the sanitizer suite.
  # CI runs them in the optimised build only and every other test in the sanitizer build only
  # (ctest -L long / -LE long), so each test runs once.
  set(qh_long_tests
    "^ZodiacSolver\\.WinsEveryAdventureZodiacBoardWithAnyDeal$"
    "^GearsLevel\\.SolverWinsEveryAdventureGearsLevelByPointerAndTheTrainTurns$"
    "^MirrorLevel\\.SolverOpensTheLockThenClearsTheEightRoomsByPointer$"
    "^MirrorLevel\\.TryAgainAfterALossInALaterRoomRestoresEveryRoom$"
    "^ScenePlay\\.TheSceneSolverWinsThePrologueAndEverySceneOfTheListFromTheModel$"
    "^ScenePlay\\.TheJourneyScenesAreWonFromTheirOwnItems$"
    "^ScenePlay\\.TheScenesOfTheRoadHomeAreWonWithRealClicks$"
    "^MatchThreeLevels\\.EveryLevelFileLoadsAndIsWonWithinItsCandle$"
    "^Boards/FaerieInEveryMode\\."
    "^EveryLevel/FaerieClear\\."
    "^ShippedLevels/BoardsInPlace\\."
    "^EveryLevel/HelpBoxes\\."
    "^FaerieClearOfTheMirrorRooms\\."
    "^ScreenChanges\\.ShowNoBlackBeyondTheirFadesAndTheirLoad$"
    "^StoryGame\\.IntroPlaysToItsEndWithItsMusicThenTheTitleScreen$"
    "^StoryGame\\.WithoutMusicTheIntroAndTheEndingKeepToTheClockAndEnd$"
    "^StoryGame\\.TheEndingPlaysAfterTheLastLevelIsWon$"
    "^TimeTrialRun\\.ACardChosenFromTheTitleIsWonItsTimeEnteredAndTheNextCardUnlocked$"
    "^CrashSafeSaves\\."
    "^EveryKind/LevelKeyWalk\\."
    "^EveryKind/LevelTryAgain\\."
    "^PackAudio\\.LoopingFilesJoinEndToStartWithoutAJump$"
    "^PackAudio\\.MusicSitsAtOneLoudnessWithItsWidthAndDynamics$"
    "^BestTimesTest\\.ASaveInterruptedAtEveryByteKeepsTheOldFile$"
    # Screen plays of 20 s or more under the sanitizers whose screen kind keeps a shorter run there
    # (named after each): the solvers' wins of one level and the flows through several pages.
    "^TubesLevel\\.SolverWinsByPointerInTimedAndRelaxedPlay$"                  # TryAgain
    "^CurseLevel\\.(SolverWinsByPointer|ChargesSpentWithBlobsLeft)"           # CandleLoss
    "^PairsLevel\\.SolverWinsByPointer"                                       # CandleBurningOut
    "^SolitaireLevel\\.APositionWithoutJumpsWins"                             # TheBoardsShadow
    "^GearsLevel\\.EveryCogFitsInsideThePlayArea"                             # LevelInPlay
    "^MatchThreeLevel\\.(SolverWinsTheFirstLevel|SwapAndLandingSounds)"       # CandleBurningOut, BoardSounds
    "^MatchThreeHelp\\.TheFirstMessageFramesAPair"                            # OnABoardDownToTheBottomEdge
    "^SpellsOnTheLevel\\.(TheSolverCastsTheSpells|ACastWhileCastEffects|TheAutoShuffleRuns)"  # Vanish
    "^ByTheSolvers/SolvedLevel\\."                                             # EveryKind/LevelInPlay
    "^ByTheSolvers/LaterMirrorRoom\\."                                         # EveryKind/LevelInPlay
    "^AdventureRun\\.(ANewPlayerPlaysTheFirstLevel|ASavedAdventureContinues)"  # ASaveThatFails
    "^OverviewMapRun\\.NewItemsAreAnnounced"                                  # ClickingTheStar
    "^StoryGame\\.(UntickingTheCheckBox|ReplayEndSequence|AWindowCloseDuringTheIntro)"  # Skip
    "^ReferenceScreens\\.TheIntroAndTheEnding$"                                 # StoryGame.Skip
    "^TitleScreenGame\\.(ThePlayersPageTheTitle|FromAFirstLaunch|OptionsSurviveARestart|APlayerWithProgress|DeletingAPlayer|YesLeavesWithTheWindowClosed|EscAndTheWindowsCloseOnEachTitlePage)"  # EveryTitlePage
    "^StaleInput\\.EscDuringTheSplashScreens"                                 # InputQueued
    "^LevelOutcomes\\.(Curse|MatchThree|MatchThreeLayersAboveTheEnchantmentAndMoreThanTenKinds)$"  # PegSolitaire, Zodiac
    # Sweeps over the whole pack and the tree (the sources read as text), every looping track's notes
    # and a whole track's sound measured, where the sanitizers add nothing the fuzz targets,
    # PackManifest and the measures' own tests do not check.
    "^PackAudio\\.EveryListedFileDecodesWithItsShape$"
    "^PackAudio\\.APhraseLoopedThroughATrackIsFoundInItsSound$"
    "^PackAssets\\.EverythingNamedLoadsAndEverythingInThePackIsNamed$"
    "^PackAudioMeasures\\.NoShippedLoopPlaysTheSameNotesForAQuarterOfItsBars$"
    "^IncludeOrder\\."
    "^PrivateNames\\.NoTwoFilesOfABatchedTargetShareAPrivateName$"
    "^ErrorStream\\.TheLibraryWritesThereOnlyThroughPrintError$")
  set(qh_long)
  foreach(test ${qh-tests_TESTS})
    foreach(pattern ${qh_long_tests})
      if(test MATCHES "${pattern}")
        list(APPEND qh_long ${test})
        break()
      endif()
    endforeach()
  endforeach()
  if(qh_long)
    set_tests_properties(${qh_long} PROPERTIES LABELS long)
  endif()
endif()
# The pack builder's checks are built only where the build makes its own pack, which in CI is the
# optimised build: labelled `long`, so they run with its suite.
if(qh-packbuilder-tests_TESTS)
  set_tests_properties(${qh-packbuilder-tests_TESTS} PROPERTIES LABELS long)
endif()
