// Weather follows the place and the story. Every picture a level or a scene is set in is a place
// under the open sky or under a roof; no rain, snow or fog falls under a roof (thunder is heard and
// its lightning seen through the windows). A scene whose weather ends ("WEATHER:off", as in "The
// rain has stopped for you, it seems") hands over to its level with no weather.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "adventure/scene_files.h"
#include "adventure/scene_map.h"
#include "level/level_parameters.h"
#include "level/weather.h"
#include "level_pack_fixture.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "services/globals.h"

namespace {

struct WeatherPlace {
  const char* picture;  // pack entry
  bool indoors;
};

// Every place picture the levels and scenes name. A new one must be added here, under the sky or
// under a roof.
constexpr std::array kWeatherPlaces{
    WeatherPlace{"graphics/backgrounds/glade.jpg", false},
    WeatherPlace{"graphics/backgrounds/bramble.jpg", false},
    WeatherPlace{"graphics/backgrounds/orchard.jpg", false},
    WeatherPlace{"graphics/backgrounds/harbour.jpg", false},
    WeatherPlace{"graphics/backgrounds/tides.jpg", false},
    WeatherPlace{"graphics/backgrounds/frost.jpg", false},
    WeatherPlace{"graphics/backgrounds/glacier.jpg", false},
    WeatherPlace{"graphics/backgrounds/town.jpg", false},
    WeatherPlace{"graphics/backgrounds/cloister.jpg", true},  // the roofed walk round the garth
    WeatherPlace{"graphics/backgrounds/marsh.jpg", false},
    WeatherPlace{"graphics/backgrounds/raven.jpg", false},
    WeatherPlace{"graphics/backgrounds/ember.jpg", false},
    WeatherPlace{"graphics/backgrounds/castle.jpg", true},  // the great hall
    WeatherPlace{"scenes/backgrounds/thornkeep_hall.jpg", true},
    WeatherPlace{"scenes/backgrounds/thornkeep_hall_night.jpg", true},
    WeatherPlace{"scenes/backgrounds/vellmark_road.jpg", false},
    WeatherPlace{"scenes/backgrounds/vellmark_road_rain.jpg", false},
    WeatherPlace{"scenes/backgrounds/ostvar_harbour.jpg", false},
    WeatherPlace{"scenes/backgrounds/ostvar_harbour_ship.jpg", false},
    WeatherPlace{"scenes/backgrounds/grimsulk_gate.jpg", false},
    WeatherPlace{"scenes/backgrounds/grimsulk_gate_open.jpg", false},
    WeatherPlace{"scenes/backgrounds/quillhaven_harbour.jpg", false},
    WeatherPlace{"scenes/backgrounds/quillhaven_harbour_dusk.jpg", false},
    WeatherPlace{"scenes/backgrounds/quillhaven_banner.jpg", false},
    WeatherPlace{"scenes/backgrounds/lighthouse_lamp.jpg", true},
    WeatherPlace{"scenes/backgrounds/lighthouse_lamp_lit.jpg", true},
    WeatherPlace{"scenes/backgrounds/frosted_path.jpg", false},
    WeatherPlace{"scenes/backgrounds/frosted_path_dawn.jpg", false},
    WeatherPlace{"scenes/backgrounds/frostwater_falls.jpg", false},
    WeatherPlace{"scenes/backgrounds/frostwater_falls_vision.jpg", false},
    WeatherPlace{"scenes/backgrounds/bell_tower.jpg", false},
    WeatherPlace{"scenes/backgrounds/bell_tower_ringing.jpg", false},
    WeatherPlace{"scenes/backgrounds/moonlit_cloister.jpg", true},
    WeatherPlace{"scenes/backgrounds/moonlit_cloister_glow.jpg", true},
    WeatherPlace{"scenes/backgrounds/thornwood_edge.jpg", false},
    WeatherPlace{"scenes/backgrounds/thornwood_edge_clear.jpg", false},
    WeatherPlace{"scenes/backgrounds/cursed_grove.jpg", false},
    WeatherPlace{"scenes/backgrounds/cursed_grove_cleared.jpg", false},
    WeatherPlace{"scenes/backgrounds/emberfall_pass.jpg", false},
    WeatherPlace{"scenes/backgrounds/emberfall_pass_open.jpg", false},
    WeatherPlace{"scenes/backgrounds/ashen_shrine.jpg", true},
    WeatherPlace{"scenes/backgrounds/ashen_shrine_flare.jpg", true},
    WeatherPlace{"scenes/backgrounds/ashen_shrine_dawn.jpg", true},
    WeatherPlace{"scenes/backgrounds/castle_moat.jpg", false},
    WeatherPlace{"scenes/backgrounds/castle_moat_bridge.jpg", false},
    WeatherPlace{"scenes/backgrounds/hall_of_mirrors.jpg", true},
    WeatherPlace{"scenes/backgrounds/hall_of_mirrors_lit.jpg", true},
};

constexpr int kFallingWeather = level::WEATHER_FOG | level::WEATHER_RAIN | level::WEATHER_SNOW;

// The places a scene shows: its views, their changed pictures and the pictures it keeps ready.
std::set<std::string> scenePlacePictures(const adventure::tSceneFile& scene) {
  std::vector<std::string> names;
  for (const auto& views : {scene.background, scene.altBackground})
    for (const std::string& name : views) names.push_back(name);
  if (scene.backgroundCache) names.insert(names.end(), scene.backgroundCache->begin(), scene.backgroundCache->end());
  std::set<std::string> pictures;
  for (const std::string& name : names)
    if (!name.empty()) pictures.insert("scenes/backgrounds/" + platform::lowerText(name));
  return pictures;
}

// True when the scene's last weather command turns its weather off.
bool weatherEnds(const adventure::tSceneFile& scene) {
  bool ends = false;
  for (const auto& lines : {scene.dialogue, scene.postDialogue})
    for (const adventure::tPhraseLine& p : lines)
      if (platform::upperText(p.speaker) == "WEATHER") ends = platform::upperText(p.text) != "ON";
  return ends;
}

class StoryWeather : public LevelPackTest {
 protected:
  void SetUp() override {
    LevelPackTest::SetUp();
    if (IsSkipped()) return;
    for (const WeatherPlace& p : kWeatherPlaces) indoors_[p.picture] = p.indoors;
    adventure::tSceneMap::Load();
    scenes_ = {{0, "0.scene"}};
    for (const auto& [level, file] : adventure::sceneIndex) scenes_[platform::stringToInt(level)] = file;
    adventure::sceneIndex.clear();
  }

  // Whether the picture is under a roof; a picture missing from the table fails the test.
  bool indoors(const std::string& picture) const {
    const auto found = indoors_.find(picture);
    EXPECT_NE(found, indoors_.end()) << picture << " is in no row of kWeatherPlaces: is it under the sky or a roof?";
    return found != indoors_.end() && found->second;
  }

  static adventure::tSceneFile readScene(const std::string& file) {
    const auto lines = platform::readTextLines(std::string(app::assetPrefix) + "scenes/" + file);
    EXPECT_TRUE(lines) << file;
    std::string error;
    const auto scene = adventure::parseSceneFile(lines.value_or(std::vector<std::string>{}), &error);
    EXPECT_TRUE(scene) << file << ": " << error;
    return scene.value_or(adventure::tSceneFile{});
  }

  std::map<std::string, bool> indoors_;
  std::map<int, std::string> scenes_;  // level number (0 the prologue) -> scene file
};

TEST_F(StoryWeather, NoRainSnowOrFogFallsUnderARoof) {
  ASSERT_FALSE(level::levelTypes.List.empty());
  for (const auto& [number, info] : level::levelTypes.List) {
    const auto p = level::tLevelParameters::Create(platform::stringToInt(number));
    const std::string picture = "graphics/backgrounds/" + platform::lowerText(p->general.backgroundfile);
    if (indoors(picture)) {
      EXPECT_EQ(p->general.weatherType & kFallingWeather, 0)
          << "level " << number << " (" << info.name << ") has weather " << p->general.weatherType << " in " << picture
          << ", under a roof";
    }
  }
  for (const auto& [level, file] : scenes_) {
    const adventure::tSceneFile scene = readScene(file);
    for (const std::string& picture : scenePlacePictures(scene)) {
      if (indoors(picture)) {
        EXPECT_EQ(scene.weatherType & kFallingWeather, 0)
            << file << " has weather " << scene.weatherType << " and shows " << picture << ", under a roof";
      }
    }
  }
}

TEST_F(StoryWeather, ASceneWhoseWeatherEndsLeadsToALevelWithoutWeather) {
  int ending = 0;
  for (const auto& [level, file] : scenes_) {
    if (level == 0) continue;
    const adventure::tSceneFile scene = readScene(file);
    if (scene.weatherType == 0 || !weatherEnds(scene)) continue;
    ++ending;
    const auto p = level::tLevelParameters::Create(level);
    EXPECT_EQ(p->general.weatherType, 0) << file << " ends its weather, and level " << level << " ("
                                         << p->general.levelName << ") that follows it has weather "
                                         << p->general.weatherType;
  }
  EXPECT_GT(ending, 0);
}

}  // namespace
