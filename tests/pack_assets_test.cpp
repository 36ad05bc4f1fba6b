// Every asset of the pack is named by something and everything named is in the pack: the code's
// names (content/manifest*.tsv, loaded by the manifest tests, and every asset path the code spells
// out whole, listed there or not) and the names the data carries (level table and level files with
// their tiles and rewards, the time-trial list, scene files and their characters, map files, shelf
// files, the item tables of the satchel and the shop, the pictures of each effect archive), each
// loaded here with the reader the game uses for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "adventure/cut_scene.h"
#include "adventure/map_data.h"
#include "adventure/scene_files.h"
#include "adventure/scene_map.h"
#include "services/globals.h"
#include "services/player.h"
#include "games/puzzles/jigsaw/jigsaw_grid.h"
#include "level/level_parameters.h"
#include "level_pack_fixture.h"
#include "particles/effect_loader.h"
#include "platform/audio_decode.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "platform/zip_archive.h"

namespace {

namespace fs = std::filesystem;

// How the game reads a named asset. Code: a path the game's code spells out whole, which must be
// there whatever reads it.
enum class Reader { Manifest, Code, Level, Scene, Character, Picture, Pixmap, Strip, Tiles, Music, Sound };

// Records how one asset path was named; the last three fields matter only to the Strip and Tiles
// readers, which cut the picture into cells of cellWidth by cellHeight and expect `frames` of
// them.
struct Named {
  Reader reader = Reader::Manifest;
  std::string by;  // what names it, for the failure message
  // For Tiles, frames 0 accepts any tile count, so backgrounds are only checked for being cut into
  // tiles of 128.
  int cellWidth = 0, cellHeight = 0, frames = 0;
};

// Gathers every asset path the manifests, the code and the data name into named_, loads each with
// its reader, then compares named_ with the pack's entries in both directions.
class PackAssets : public LevelPackTest {
 protected:
  // One entry per path, so a path named by several sources is loaded once, with whichever reader
  // name() keeps.
  std::map<std::string, Named> named_;

  // A name from the data replaces one from the manifests, so the asset is loaded as the data uses it.
  void name(const std::string& path, Named n) {
    // emplace leaves an existing entry alone, so a manifest never replaces a code or data name;
    // any other name overwrites, so a file listed in a manifest and then named by a level, e.g.
    // "music/x.ogg", ends up checked with Reader::Music.
    if (n.reader == Reader::Manifest) named_.emplace(path, std::move(n));
    else named_.insert_or_assign(path, std::move(n));
  }

  // Assets that only the data can name: listed in a manifest but named by no data file, they are unused.
  static bool onlyDataNames(const std::string& path) {
    // rfind at position 0 is a prefix test.
    auto under = [&](std::string_view folder) { return path.rfind(folder, 0) == 0; };
    auto endsWith = [&](std::string_view end) {
      return path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0;
    };
    // A folder followed by a digit: "shop/images/12.png" counts, "shop/images/frame.png" does not.
    auto numbered = [&](std::string_view folder) {
      return under(folder) && path.size() > folder.size() &&
             std::isdigit(static_cast<unsigned char>(path[folder.size()]));
    };
    // The families whose names come from data files; onlyDataNames uses them to find manifest
    // lines no data file backs.
    return under("leveldata/level") || under("scenes/backgrounds/") || under("scenes/characters/images/") ||
           under("scenes/sounds/") || under("graphics/gamemap/islands/") || under("graphics/gamemap/features/") ||
           under("graphics/gamemap/route/") || under("graphics/puzzlepics/") || under("graphics/shelf/bottles/") ||
           under("graphics/shelf/shadows/") || endsWith(".scene") || endsWith(".char") ||
           numbered("inventory/images/") || numbered("graphics/rewarditems/") || numbered("graphics/matchthree/") ||
           numbered("shop/images/");
  }

  // A missing or unreadable file gives an empty list, so the loops that walk its lines simply name
  // nothing.
  std::vector<std::string> lines(const std::string& path) {
    return platform::readTextLines(std::string(app::assetPrefix) + path).value_or(std::vector<std::string>{});
  }

  void nameFromManifests() {
    // The manifests are read from the source tree, not from the pack.
    for (const char* file : {"/content/manifest.tsv", "/content/manifest-audio.tsv"}) {
      std::ifstream in(std::string(QH_SOURCE_DIR) + file);
      for (std::string text; std::getline(in, text);) {
        // Blank lines and lines starting with '#' are skipped.
        if (text.empty() || text[0] == '#') continue;
        std::stringstream ss(text);
        std::string path, kind;
        // The first tab-separated column is the path, the second its kind; any further columns are
        // ignored.
        std::getline(ss, path, '\t');
        std::getline(ss, kind, '\t');
        // A font is two files, its picture and its ini.
        if (kind == "font") {
          name(path + ".png", {Reader::Manifest, file});
          name(path + ".ini", {Reader::Manifest, file});
        } else {
          name(path, {Reader::Manifest, file});
        }
      }
    }
  }

  // Every asset path the game's code spells out whole ("graphics/darken.png"), so a picture the code
  // loads is checked even when no manifest lists it.
  void nameFromCode() {
    // Group 1 is the path without its quotes; it must start with one of the listed top folders and
    // end in one of the listed extensions, so "graphics/darken.png" matches while a bare
    // "darken.png" does not.
    const std::regex literal(
        R"re("((?:fonts|graphics|help|inventory|leveldata|mapdata|miscdata|music|scenes|shop|sounds|fx)/)re"
        R"re([A-Za-z0-9_./-]+\.(?:png|jpg|bin|ogg|ini|scene|char|fx))")re");
    const fs::path src = fs::path(QH_SOURCE_DIR) / "src";
    for (const auto& file : fs::recursive_directory_iterator(src)) {
      const std::string fileName = file.path().filename().string();
      // Files with "_test" in their name are skipped, so paths spelled out in tests do not count
      // as named by the code.
      if (!file.is_regular_file() || fileName.find("_test") != std::string::npos) continue;
      std::ifstream in(file.path());
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (auto at = std::sregex_iterator(text.begin(), text.end(), literal); at != std::sregex_iterator(); ++at) {
        name((*at)[1].str(), {Reader::Code, fs::relative(file.path(), src).string()});
      }
    }
  }

  void nameFromLevels() {
    std::set<std::string> files;
    // The table's key is used as text here, so "level" + id gives e.g. "level73.bin".
    for (const auto& [id, info] : level::levelTypes().List) {
      files.insert("level" + id + ".bin");
      if (info.rewardItem > 0) {
        // Each reward item is a strip of 32 cells of 128 by 128.
        name("graphics/rewarditems/" + std::to_string(info.rewardItem) + ".png",
             {Reader::Strip, "leveldata/types.bin", 128, 128, 32});
      }
    }
    // Time-trial lines are '|'-separated; the second field is a level file name, so the same file
    // named twice lands once in the set.
    for (const std::string& line : lines("miscdata/casual.bin")) {
      const auto fields = platform::stringSplit(line, "|");
      if (fields.size() > 1) files.insert(fields[1]);
    }
    for (const std::string& file : files) {
      name("leveldata/" + file, {Reader::Level, "the level table or miscdata/casual.bin"});
      // substr(5) drops "level", leaving e.g. "73.bin" for stringToInt.
      const int number = platform::stringToInt(file.substr(5));
      const auto p = level::tLevelParameters::Create(number);
      if (!p) continue;  // reported when the level file is read below
      const std::string by = "leveldata/" + file;
      name("graphics/backgrounds/" + p->general.backgroundfile, {Reader::Tiles, by});
      name("music/" + p->general.musicFile, {Reader::Music, by});
      // Every tile kind the level uses is a strip of 12 cells.
      for (int tile : p->matchThree.items)
        name("graphics/matchthree/" + std::to_string(tile) + ".png", {Reader::Strip, by, 128, 128, 12});
      if (!p->gears.winAnimFile.empty()) name("graphics/" + p->gears.winAnimFile, {Reader::Strip, by, 256, 256, 6});
      if (!p->jigsaw.jigsawFile.empty()) {
        // The jigsaw picture must hold exactly two tiles of 128 per piece.
        name("graphics/puzzlepics/" + platform::trimText(p->jigsaw.jigsawFile),
             {Reader::Tiles, by, 128, 128, 2 * jigsaw::PIECE_COUNT});
      }
      if (!p->jigsaw.previewFile.empty()) {
        name("graphics/puzzlepics/" + platform::trimText(p->jigsaw.previewFile), {Reader::Picture, by});
      }
    }
  }

  void nameFromScenes() {
    adventure::tSceneMap::Load();
    // Scene 0 is added by hand besides the scenes the scene map indexes.
    std::set<std::string> files{"0.scene"};
    for (const auto& [level, file] : adventure::sceneIndex) files.insert(file);
    // Load fills the global index; it is emptied once its files are copied, so the global is not
    // left filled after this test.
    adventure::sceneIndex.clear();
    for (const std::string& file : files) {
      const std::string by = "scenes/" + file;
      name(by, {Reader::Scene, "scenes/scenemap.bin"});
      const auto scene = adventure::parseSceneFile(lines(by), nullptr);
      if (!scene) continue;  // reported when the scene file is read below
      // Both backgrounds and both alternate backgrounds are collected; empty ones are dropped
      // below.
      std::vector<std::string> pictures{scene->background[0], scene->background[1], scene->altBackground[0],
                                        scene->altBackground[1]};
      if (scene->backgroundCache)
        pictures.insert(pictures.end(), scene->backgroundCache->begin(), scene->backgroundCache->end());
      for (const std::string& picture : pictures) {
        if (!picture.empty()) name("scenes/backgrounds/" + picture, {Reader::Pixmap, by});
      }
      if (!scene->musicFile.empty()) name("music/" + scene->musicFile, {Reader::Music, by});
      // Sounds are listed by bare name, comma-separated; ".ogg" is added here.
      for (const std::string& sound : platform::stringSplit(scene->incidentalList, ",")) {
        if (!sound.empty()) name("scenes/sounds/" + sound + ".ogg", {Reader::Sound, by});
      }
      // Each of the two slots may have a front and a back character.
      for (int slot = 0; slot < 2; ++slot) {
        for (const std::string& c : {scene->characterFront[slot], scene->characterBack[slot]}) {
          if (c.empty()) continue;
          name("scenes/characters/" + c + ".char", {Reader::Character, by});
          // A character that fails to load names no image; its failure is reported when its .char
          // file is loaded.
          if (const auto character = adventure::tCharacter::Init(c, nullptr)) {
            // The image strip holds cellsTall × cellsWide square cells of cellSize.
            name("scenes/characters/images/" + character->imagePath,
                 {Reader::Strip, "scenes/characters/" + c + ".char", character->cellSize, character->cellSize,
                  character->cellsTall * character->cellsWide});
          }
        }
      }
    }
  }

  void nameFromTables() {
    // Each map table names pictures by piece id inside its own folder.
    for (const auto& [file, folder] : {std::pair{"mapdata/islands.bin", "graphics/gamemap/islands/"},
                                       std::pair{"mapdata/features.bin", "graphics/gamemap/features/"},
                                       std::pair{"mapdata/route.bin", "graphics/gamemap/route/"}}) {
      for (const auto& piece : adventure::parseMapPieces(lines(file)))
        name(folder + std::to_string(piece.id) + ".png", {Reader::Pixmap, file});
    }
    for (const auto& [file, folder] : {std::pair{"miscdata/shelfbottles.bin", "graphics/shelf/bottles/"},
                                       std::pair{"miscdata/shelfshadows.bin", "graphics/shelf/shadows/"}}) {
      for (const std::string& line : lines(file)) {
        const auto fields = platform::stringSplit(line, "|");
        // Lines with fewer than three fields name nothing; the id goes through stringToInt and
        // back, so the name uses its integer form.
        if (fields.size() >= 3)
          name(folder + std::to_string(platform::stringToInt(fields[0])) + ".png", {Reader::Picture, file});
      }
    }
    for (const std::string& line : lines("shop/itemlist.bin")) {
      const auto fields = platform::stringSplit(line, "|");
      // Shop lines need at least four fields; each item is a strip of 16 cells.
      if (fields.size() >= 4)
        name("shop/images/" + fields[0] + ".png", {Reader::Strip, "shop/itemlist.bin", 128, 128, 16});
    }
    for (const std::string& line : lines("inventory/inventory.bin")) {
      const auto fields = platform::stringSplit(line, "|");
      if (fields.size() >= 3)
        name("inventory/images/" + fields[0] + ".png", {Reader::Pixmap, "inventory/inventory.bin"});
    }
  }

  // Whether the asset reads with its reader; "" when it does, else what went wrong.
  std::string load(const std::string& path, const Named& n) {
    const std::string url = std::string(app::assetPrefix) + path;
    switch (n.reader) {
      // Manifest and code names are only checked for being in the pack.
      case Reader::Manifest:
      case Reader::Code:
        return "";
      case Reader::Level: {
        if (lines(path).empty()) return "cannot be read";
        // substr(15) drops "leveldata/level" (10 + 5 characters), leaving the level number for
        // Create.
        const auto p = level::tLevelParameters::Create(platform::stringToInt(path.substr(15)));
        return p ? "" : "is not a level file";
      }
      case Reader::Scene: {
        std::string error;
        return adventure::parseSceneFile(lines(path), &error) ? "" : error;
      }
      case Reader::Character: {
        std::string error;
        // Drops "scenes/characters/" (18 characters) and ".char" (5), so
        // "scenes/characters/ogre.char" gives "ogre".
        const std::string base = path.substr(18, path.size() - 18 - 5);
        return adventure::tCharacter::Init(base, &error) ? "" : error;
      }
      case Reader::Picture:
        return platform::loadImage(url) ? "" : "is not a picture";
      case Reader::Pixmap:
        return platform::loadPixmap(url) ? "" : "is not a picture";
      case Reader::Strip: {
        const auto image = platform::loadImageStrip(url, n.cellWidth, n.cellHeight, 0, n.frames);
        // The strip must yield exactly the expected number of cells, not merely load.
        return image && image->frameCount() == n.frames ? "" : "does not hold " + std::to_string(n.frames) + " cells";
      }
      case Reader::Tiles: {
        const auto pixmap = platform::loadPixmap(url);
        if (!pixmap) return "is not a picture";
        const int w = pixmap->width(), h = pixmap->height();
        // Width and height must be positive multiples of 128; e.g. 640 × 384 gives 5 × 3 = 15
        // tiles.
        if (w % 128 != 0 || h % 128 != 0 || w == 0 || h == 0) return "is not cut into tiles of 128";
        const int tiles = (w / 128) * (h / 128);
        // A nonzero expected count must match exactly; for a jigsaw, two per piece.
        if (n.frames > 0 && tiles != n.frames) return "holds " + std::to_string(tiles) + " tiles";
        // Cutting the whole picture into its tiles must then also succeed.
        const auto strip = platform::loadImageStrip(url, 128, 128, 0, tiles);
        return strip && strip->frameCount() == tiles ? "" : "cannot be cut";
      }
      case Reader::Music:
      case Reader::Sound: {
        const auto bytes = platform::loadFileIntoMemory(url);
        if (!bytes) return "cannot be read";
        // A file that decodes to no samples counts as not a sound.
        const auto audio = platform::decodeVorbis(*bytes);
        return audio && !audio->samples.empty() ? "" : "is not a sound";
      }
    }
    // Reached only for a reader value outside the enumeration.
    return "unknown reader";
  }
};

TEST_F(PackAssets, EverythingNamedLoadsAndEverythingInThePackIsNamed) {
  // Manifests go first so that any later code or data name replaces the manifest entry, and data
  // comes after code so data names win over code names.
  nameFromManifests();
  nameFromCode();
  nameFromLevels();
  nameFromScenes();
  nameFromTables();

  const auto entries = platform::archiveEntryNames("data.bnk");
  ASSERT_FALSE(entries.empty());
  const std::set<std::string> inPack(entries.begin(), entries.end());
  int spelledOut = 0;
  for (const auto& [path, n] : named_) {
    // Only names from code or data are loaded here.
    if (n.reader == Reader::Manifest) continue;  // the manifest tests load these
    SCOPED_TRACE(path + " (named by " + n.by + ")");
    // Counts the code's own paths, to prove the regex found them.
    spelledOut += n.reader == Reader::Code;
    // Effect archives live as files in the build folder, not inside the pack.
    if (path.rfind("fx/", 0) == 0) {
      EXPECT_TRUE(fs::exists(fs::path(QH_BUILD_DIR) / path)) << "no such effect archive";
      continue;
    }
    // A missing entry stops the test, since load() would only report a second failure for it.
    ASSERT_TRUE(inPack.count(path)) << "not in the pack";
    EXPECT_EQ(load(path, n), "");
  }
  // A floor of 100 catches a regex or source path that silently matched nothing.
  EXPECT_GT(spelledOut, 100);  // the code's paths were found
  // The reverse check: every pack entry must have been named by something.
  for (const std::string& entry : entries) {
    const auto found = named_.find(entry);
    EXPECT_TRUE(found != named_.end()) << entry << " is in the pack but nothing names it";
    // Within the data-only families, a manifest line alone is not enough.
    if (found != named_.end() && onlyDataNames(entry)) {
      EXPECT_NE(found->second.reader, Reader::Manifest)
          << entry << " is listed in a manifest but no data file names it";
    }
  }
  // Every file in the build's fx folder must also be named, by the code or the manifests.
  for (const auto& file : fs::directory_iterator(fs::path(QH_BUILD_DIR) / "fx"))
    EXPECT_TRUE(named_.count("fx/" + file.path().filename().string())) << file.path() << " is named by nothing";
}

// Each effect archive loads, and its pictures are the shapes its description names, no more.
TEST_F(PackAssets, EveryEffectArchiveHoldsTheShapesItNamesAndNoOthers) {
  int archives = 0;
  // Each file in the fx folder is treated as an effect archive.
  for (const auto& file : fs::directory_iterator(fs::path(QH_BUILD_DIR) / "fx")) {
    const std::string path = file.path().string();
    SCOPED_TRACE(path);
    ++archives;
    particles::EffectLoadError error;
    EXPECT_TRUE(particles::loadEffectsLibrary(path, 0, &error)) << error.message;
    // DATA.XML is the archive's description; every other entry must be a picture it names.
    const auto xml = platform::readArchiveEntry(path, "DATA.XML");
    ASSERT_TRUE(xml);
    const std::string text(xml->begin(), xml->end());
    std::set<std::string> shapes;
    const std::string key = "URL=\"";
    // Each URL="…" value is taken up to its closing quote and upper-cased, so names compare
    // without regard to case.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
      at += key.size();
      shapes.insert(platform::upperText(text.substr(at, text.find('"', at) - at)));
    }
    EXPECT_FALSE(shapes.empty());
    // Only extra pictures are reported; a named shape missing from the archive is left to
    // loadEffectsLibrary.
    for (const std::string& entry : platform::archiveEntryNames(path)) {
      if (entry == "DATA.XML") continue;
      EXPECT_TRUE(shapes.count(platform::upperText(entry))) << entry << " is no shape";
    }
  }
  EXPECT_GT(archives, 0);
}

// The pause page's overlay covers the screen, under the window's buttons (the top-right 32 x 16
// pixels): only its dark wash lies there, no part of its gold frame or its jewels.
TEST_F(PackAssets, ThePauseOverlayKeepsItsFrameClearOfTheWindowButtons) {
  const auto overlay = platform::loadPixmap(app::asset("graphics/backgrounds/paused.png"));
  // The overlay must be exactly screen-sized, so its pixels line up with the window's corner.
  ASSERT_TRUE(overlay && overlay->width() == 800 && overlay->height() == 600);
  double brightest = 0;
  // Scans rows 0 to 16 and columns 764 to 799, the top-right corner.
  for (int y = 0; y < 17; ++y)
    for (int x = 764; x < 800; ++x) {
      const std::uint32_t p = overlay->pixel(x, y);
      // Luminance weighted 0.3/0.59/0.11 over red, green and blue, scaled by alpha in the top
      // byte; opaque white gives 255, half-transparent white about 128.
      const double light = (0.3 * ((p >> 16) & 255) + 0.59 * ((p >> 8) & 255) + 0.11 * (p & 255)) * (p >> 24) / 255;
      brightest = std::max(brightest, light / 255);
    }
  // Every pixel must stay below 0.15 of full brightness, dark enough that only the wash shows
  // there.
  EXPECT_LT(brightest, 0.15);
}

}  // namespace
