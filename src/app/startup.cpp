#include "app/startup.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "adventure/inventory.h"
#include "adventure/scene_map.h"
#include "adventure/shop_names.h"
#include "app/data_pack.h"
#include "games/level_frame.h"
#include "games/level_kinds.h"
#include "services/game_stats.h"
#include "services/globals.h"
#include "services/notices.h"
#include "services/os_services.h"
#include "services/player.h"
#include "services/player_profiles.h"
#include "services/run_object.h"
#include "services/screens.h"
#include "services/string_encryptor.h"
#include "services/user_files.h"
#include "audio/audio.h"
#include "audio/music_handler.h"
#include "help/help_system.h"
#include "level/best_times.h"
#include "level/candle_timer.h"
#include "level/casual_timer.h"
#include "level/level_parameters.h"
#include "level/level_types.h"
#include "level/screen_border.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/fatal.h"
#include "platform/file_system.h"
#include "platform/folders.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/secrets.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "platform/zip_archive.h"
#include "app/app_terminator.h"
#include "ui/bitmap_font.h"
#include "ui/display_modes.h"
#include "ui/gui.h"
#include "ui/loader.h"
#include "ui/mouse_pointer.h"
#include "level/pauser.h"
#include "app/title_screen.h"
#include "ui/window_controls.h"

namespace app {

namespace {

// The layers below learn each level kind's HUD page, sound bank, help boxes and level keys from its
// row; a row that takes another's id cannot be played, and the game stops here naming it.
void installLevelKinds() {
  try {
    games::registerLevelKinds();
  } catch (const std::invalid_argument& e) {
    platform::fatalError(std::string(gameTitle) + " cannot start: " + e.what());
  }
}

}  // namespace

// The run's state in the order start-up makes it; released newest first. Made with the session, it
// empties each piece (leaving a previous session's state out of this run) and gives it back after.
struct GameSession::RunState {
  // The data folder's lock and the user files as the run left them; every saver is handed it.
  UserFiles userFiles;
  RunStateOwner<GameGlobals> globals{app::globals()};
  RunCleanup notices{clearNotices};
  RunStateOwner<tGameStats> gameStats{app::gameStats};
  RunObjectOwner<ui::tMousePointer> mousePointer{ui::mousePointer};
  RunObjectOwner<tPlayerProfiles> playerProfiles{app::playerProfiles};
  RunCleanup audioHandlers{audio::tAudio::clearHandlerList};
  RunStateOwner<std::shared_ptr<audio::tMusicHandler>> musicHandler{audio::musicHandler};
  RunObjectOwner<help::tHelpSystem> helpSystem{help::helpSystem};
  // The hooks createHelpSystem set, taken out before the help system goes.
  RunCleanup helpHooks{help::disconnectHelpSystem};
  RunObjectOwner<ui::tLoader> loader{ui::loader};
  RunObjectOwner<ui::tGUI> gui{ui::gui};
  RunStateOwner<std::map<std::string, std::string>> sceneIndex{adventure::sceneIndex};
  // The signed-in player, from the settings' last player or the title screen.
  RunStateOwner<std::shared_ptr<tPlayer>> currentPlayer{app::currentPlayer};
  RunStateOwner<std::uint8_t> spellCheatMode{app::spellCheatMode};
  RunStateOwner<std::shared_ptr<adventure::tInventory>> inventory{adventure::inventory};
  RunObjectOwner<level::tLevelTypes> levelTypes{level::levelTypes};
  RunObjectOwner<level::tHighScoreHandler> highScoreHandler{level::highScoreHandler};
  RunObjectOwner<ui::tPauser> pauser{ui::pauser};
  // What each level's initialise replaces, and the running screens.
  RunStateOwner<std::shared_ptr<level::tLevelParameters>> levelParameters{level::levelParameters,
                                                                          std::make_shared<level::tLevelParameters>()};
  RunStateOwner<std::shared_ptr<level::tCandleTimer>> candleTimer{level::candleTimer};
  RunStateOwner<std::shared_ptr<level::tCasualTimer>> casualTimer{level::casualTimer};
  RunStateOwner<RunningScreens> runningScreens{app::runningScreens()};
};

bool ensureUserDataFolder(const std::string& userDataFolder, UserFiles& files) {
  const bool firstRun = platform::fileKind(userDataFolder) != platform::FileKind::Folder;
  // "players" is made whenever it is missing, not only with the folder: without it no player could
  // ever be saved.
  const bool made = platform::createFolder(userDataFolder + "players", true, platform::FolderAccess::OwnerOnly);
  if (!made) {
    files.turnSavingOff("The game's folder " + userDataFolder + "players cannot be created");
    return false;
  }
  // The folder stays the user's own: the grant opens nothing to other accounts and says so.
  if (firstRun) platform::grantUsersFullAccess(userDataFolder);
  return true;
}

GameSession::GameSession(const RunOptions& options)
    : options_(options), wasVirtualClock_(platform::virtualClockInUse()), run_(std::make_unique<RunState>()) {
  if (!options_.programFolder.empty()) {
    std::error_code error;
    previousFolder_ = std::filesystem::current_path(error).string();
    std::filesystem::current_path(options_.programFolder, error);
    if (error) {
      platform::printError("Quillhaven: Glimmerlore: cannot open the program folder %s.",
                           options_.programFolder.c_str());
    }
  }
  if (options_.virtualClock) platform::useVirtualClock(true);
  platform::setWindowCloseWaiting(false);
  platform::setHeadless(options_.headless);
  if (!options_.userDataRoot.empty()) platform::setUserDataRootOverride(options_.userDataRoot);
}

bool GameSession::lockDataFolder(const std::string& userDataFolder) {
  UserFiles& files = userFiles();
  if (!files.lockFolder(userDataFolder)) return false;
  if (!files.savingOff()) removeLeftoverTemporaryFiles(userDataFolder);
  return true;
}

UserFiles& GameSession::userFiles() { return run_->userFiles; }

GameSession::~GameSession() {
  // The run's state first, newest first.
  run_.reset();
  // The display stays open so the last presented frame can still be captured (the harness's last
  // shot); the process's end closes it.
  platform::closeSoundOutput();
  platform::closeCachedArchives();
  // Then what the options changed.
  if (!options_.userDataRoot.empty()) platform::setUserDataRootOverride("");
  if (options_.virtualClock && !wasVirtualClock_) platform::useVirtualClock(false);
  if (!previousFolder_.empty()) {
    std::error_code error;
    std::filesystem::current_path(previousFolder_, error);
  }
  platform::setWindowCloseWaiting(false);
}

void startUp(GameSession& session, ScreenFactory& factory, SequenceServices& services, bool opening) {
  GameGlobals& g = globals();

  // 1. Class-level globals (the sound-bank list, the best-time names, the scene index) are made
  //    with their modules; each level kind's row gives them its page, bank, help boxes and keys.
  installLevelKinds();
  // 2. The data archive's password, before any asset is read.
  platform::setErrorBoxTitle(std::string(gameTitle));
  platform::setArchivePassword(dataArchiveName, platform::dataArchivePassword());
  // Without its pack (or its fonts, widget frames and pointer) the game cannot run: say which.
  requireDataPack(dataArchiveName);
  // 3. The window's caption and icon.
  platform::setWindowTitle(gameTitle);
  setWindowIcon();
  // 4. Sound output; the music player uses the same audio layer.
  platform::enableAudioBackends();
  platform::selectAudioBackend("OpenAL Generic Software");
  // 5. The renderer is chosen when the display opens (accelerated, else software); then the fonts.
  ui::loadFonts();
  // 6. The global objects, in order.
  g.userDataFolder = getSpecialFolderPath(CSIDL_COMMON_APPDATA) + "Orvellan/Quillhaven/";
  // 7. The data folder, made first and locked for the run: a second copy of the game on it would
  //    save over the first one's players. It stops here, before any of its files is read.
  UserFiles& files = session.userFiles();
  ensureUserDataFolder(g.userDataFolder, files);
  if (!session.lockDataFolder(g.userDataFolder)) {
    const std::string message = std::string(gameTitle) + " is already running. Only one copy of the game can use " +
                                g.userDataFolder + " at a time.";
    platform::printError("%s", message.c_str());
    platform::showErrorBox(message);
    throw DataFolderInUse(message);
  }
  g.frameTimer = platform::startTickTimer(10);
  gameStats.dataFolder = g.userDataFolder;
  session.run_->mousePointer.own(std::make_unique<ui::tMousePointer>());
  session.run_->playerProfiles.own(std::make_unique<tPlayerProfiles>(g.userDataFolder, gameStats, files));
  ui::connectPlayerBestTimes(playerProfiles());
  audio::musicHandler = std::make_shared<audio::tMusicHandler>();
  session.run_->helpSystem.own(help::createHelpSystem());
  session.run_->loader.own(std::make_unique<ui::tLoader>());
  // 8. The save scrambler's key.
  stringEncryptor::setKey(platform::saveScramblerKey());
  // 9. The random generator, from the wall clock (a fixed seed on the virtual clock).
  platform::seedRandom(platform::startingSeed());
  // 10. The GUI: its widget pictures, pages and sound bank.
  session.run_->gui.own(std::make_unique<ui::tGUI>());
  ui::installAppTerminator(ui::gui());
  // The HUD's Back to Map and Try Again meet at the centre of the running level's border.
  ui::gui().levelBorderCentreX = [] {
    std::shared_ptr<tLevelScreen> level = runningScreens().runningLevel();
    if (level && level->activeStage()) level = level->activeStage();
    return level && level->border ? static_cast<float>(level->border->centreX) : 400.0f;
  };
  ui::displayModes().getResolutions();
  // 11. The shop names; the scene index.
  adventure::tShopNamer::Init();
  adventure::tSceneMap::Load();
  // 12. The player index, the settings and the last player.
  playerProfiles().cacheData();
  g.firstMenuPage = gameStats.loadPrefs(files, playerProfiles().list.size());
  playerProfiles().loadCurrentPlayer(gameStats.lastPlayerUsed.name, gameStats.lastPlayerUsed.filename);
  // 13. The display opens here (the graphics-mode change), then the window controls and the help
  //     system's particles.
  ui::changeGraphicsMode();
  ui::initMinimiseBox(ui::gui());
  if (platform::displayOpen()) g.graphicsDriverName = platform::rendererName();
  help::helpSystem().initParticles();
  // 14. The system pointer starts at 80 % of the display's size.
  if (platform::displayOpen()) {
    platform::moveMousePointer(platform::truncateToInt(platform::displayWidth() * 0.8),
                               platform::truncateToInt(platform::displayHeight() * 0.8));
  }
  // 15-18. The menu pages join here; then the level table; the best-time tables and the pause
  //        screen join here.
  ui::gui().buildMenuPages();
  session.run_->levelTypes.own(std::make_unique<level::tLevelTypes>()).populateList();
  session.run_->highScoreHandler.own(level::tHighScoreHandler::Init(files));
  session.run_->pauser.own(std::make_unique<ui::tPauser>());
  // 19-22. The splash screens, then the intro when the settings ask for it.
  // Without the splash screens the game starts at the title screen: no intro either.
  if (opening) playOpening(factory, services, !session.options().skipSplash, !session.options().skipSplash);
}

}  // namespace app
