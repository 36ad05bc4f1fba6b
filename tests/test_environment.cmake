# Read by ctest when it starts (qh-tests-entries.cmake in the build folder sets qh_tests_exe and
# qh_tests_dir): lists qh-tests' tests, once for each build of it, and adds its entries (below: tests
# share processes, the tests labelled `long` apart from the rest). Every entry runs headless, and a
# run with leak detection on (ASAN_OPTIONS=detect_leaks=1, as scripts/test.sh runs) leaves out what
# tests/lsan.supp lists.
set(qh_tests_env
  "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp")
set(qh_tests_list "${qh_tests_dir}/qh-tests-list.txt")
set(qh_tests)
if(NOT EXISTS "${qh_tests_exe}")
  add_test(qh-tests_NOT_BUILT qh-tests_NOT_BUILT)
elseif(NOT EXISTS "${qh_tests_list}" OR "${qh_tests_exe}" IS_NEWER_THAN "${qh_tests_list}")
  # Listing the tests takes a second under the sanitizers, many on a loaded machine.
  execute_process(COMMAND "${qh_tests_exe}" --gtest_list_tests WORKING_DIRECTORY "${qh_tests_dir}"
                  OUTPUT_VARIABLE qh_listing ERROR_VARIABLE qh_listing RESULT_VARIABLE qh_status TIMEOUT 600)
  if(NOT qh_status EQUAL 0)
    file(REMOVE "${qh_tests_list}")
    message(FATAL_ERROR "${qh_tests_exe} --gtest_list_tests failed (${qh_status}):\n${qh_listing}")
  endif()
  file(WRITE "${qh_tests_list}" "${qh_listing}")
endif()
if(EXISTS "${qh_tests_exe}")
  # "Suite." then "  Test" lines, either maybe followed by "  # GetParam() = ..." or the like.
  file(STRINGS "${qh_tests_list}" qh_lines)
  set(qh_suite "")
  set(qh_suites)
  foreach(line IN LISTS qh_lines)
    if(line MATCHES "^([^ #]+)\\.( +#.*)?$")
      set(qh_suite "${CMAKE_MATCH_1}")
      list(APPEND qh_suites "${qh_suite}")
    elseif(line MATCHES "^  ([^ #]+)( +#.*)?$" AND qh_suite)
      list(APPEND qh_tests "${qh_suite}.${CMAKE_MATCH_1}")
      list(APPEND "qh_all_${qh_suite}" "${qh_suite}.${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()
if(qh_tests)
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
  foreach(test ${qh_tests})
    foreach(pattern ${qh_long_tests})
      if(test MATCHES "${pattern}")
        list(APPEND qh_long ${test})
        break()
      endif()
    endforeach()
  endforeach()
  # Entries share processes: a process that starts the game costs over a second of CPU under the
  # sanitizers (starting, the first level's loads, the leak scan at its end) and about 0.4 s in the
  # optimised build, more than many of the tests it runs. The other tests go whole suites at a time,
  # in listing order, into entries of at least `qh_short_tests` tests; a suite's long tests go into
  # entries of at most `qh_long_tests_together`, spread evenly, so that the long suite still runs a
  # whole family side by side. An entry is named after its first suite, or test, and its last.
  set(qh_short_tests 32)
  set(qh_long_tests_together 12)
  set(qh_entries)
  set(qh_short_filter)
  set(qh_short_count 0)
  set(qh_short_names)
  macro(qh_add_entry name filter)
    add_test("${name}" "${qh_tests_exe}" "--gtest_filter=${filter}")
    list(APPEND qh_entries "${name}")
  endmacro()
  macro(qh_flush_short)
    if(qh_short_count GREATER 0)
      list(GET qh_short_names 0 first)
      list(GET qh_short_names -1 last)
      set(name "${first}")
      if(NOT first STREQUAL last)
        set(name "${first}..${last}")
      endif()
      string(REPLACE ";" ":" filter "${qh_short_filter}")
      qh_add_entry("${name}" "${filter}")
      set(qh_short_filter)
      set(qh_short_count 0)
      set(qh_short_names)
    endif()
  endmacro()
  foreach(suite ${qh_suites})
    set(short)
    set(long)
    foreach(test ${qh_all_${suite}})
      list(FIND qh_long "${test}" at)
      if(at EQUAL -1)
        list(APPEND short "${test}")
      else()
        list(APPEND long "${test}")
      endif()
    endforeach()
    list(LENGTH long long_count)
    if(long_count GREATER 0)
      math(EXPR groups "(${long_count} + ${qh_long_tests_together} - 1) / ${qh_long_tests_together}")
      math(EXPR last_group "${groups} - 1")
      foreach(group RANGE ${last_group})
        math(EXPR from "${group} * ${long_count} / ${groups}")
        math(EXPR to "(${group} + 1) * ${long_count} / ${groups} - 1")
        set(members)
        foreach(at RANGE ${from} ${to})
          list(GET long ${at} test)
          list(APPEND members "${test}")
        endforeach()
        list(GET members 0 first)
        list(GET members -1 last)
        set(name "${first}")
        if(NOT first STREQUAL last)
          string(LENGTH "${suite}." prefix)
          string(SUBSTRING "${last}" ${prefix} -1 last)
          set(name "${first}..${last}")
        endif()
        string(REPLACE ";" ":" filter "${members}")
        qh_add_entry("${name}" "${filter}")
        set_tests_properties("${name}" PROPERTIES LABELS long)
      endforeach()
    endif()
    if(short)
      if(long)
        list(APPEND qh_short_filter ${short})
      else()
        list(APPEND qh_short_filter "${suite}.*")
      endif()
      list(APPEND qh_short_names "${suite}")
      list(LENGTH short count)
      math(EXPR qh_short_count "${qh_short_count} + ${count}")
      if(NOT qh_short_count LESS qh_short_tests)
        qh_flush_short()
      endif()
    endif()
  endforeach()
  qh_flush_short()
  foreach(entry ${qh_entries})
    set_tests_properties("${entry}" PROPERTIES WORKING_DIRECTORY "${qh_tests_dir}" ENVIRONMENT "${qh_tests_env}")
  endforeach()
endif()
# The pack builder's checks are built only where the build makes its own pack, which in CI is the
# optimised build: labelled `long`, so they run with its suite.
if(qh-packbuilder-tests_TESTS)
  set_tests_properties(${qh-packbuilder-tests_TESTS} PROPERTIES LABELS long)
endif()
