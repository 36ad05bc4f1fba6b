# Read by ctest after the discovered tests are defined: every test runs headless, and a run with
# leak detection on (ASAN_OPTIONS=detect_leaks=1, as scripts/test.sh runs) leaves out what
# tests/lsan.supp lists; slow unwinding lets its entries see past the GL driver's frames. Set here
# because a list of variables given to gtest_discover_tests reaches the tests as its first entry
# only.
if(qh-tests_TESTS)
  set_tests_properties(${qh-tests_TESTS} PROPERTIES ENVIRONMENT
    "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:fast_unwind_on_malloc=0")
  # Solver play-throughs of many levels, rooms or scenes: minutes each under the sanitizers, where
  # they repeat the paths that the one-level tests already check. CI runs them in the optimised
  # build's suite and leaves them out of the sanitizer run (ctest -LE playthrough).
  set_tests_properties(
    ZodiacSolver.WinsEveryAdventureZodiacBoardWithAnyDeal
    GearsLevel.SolverWinsEveryAdventureGearsLevelByPointerAndTheTrainTurns
    MirrorLevel.SolverOpensTheLockThenClearsTheEightRoomsByPointer
    MirrorLevel.TryAgainAfterALossInALaterRoomRestoresEveryRoom
    ScenePlay.TheSceneSolverWinsThePrologueAndEverySceneOfTheListFromTheModel
    ScenePlay.TheJourneyScenesAreWonFromTheirOwnItems
    ScenePlay.TheScenesOfTheRoadHomeAreWonWithRealClicks
    PROPERTIES LABELS playthrough)
endif()
