// Weather follows the place and the story. Every picture a level or a scene is set in has a
// climate: under a roof no rain, snow or fog falls (thunder is heard and its lightning seen through
// the windows); the green land and the sea have fog and rain but no snow; the frost and the ice fog
// and snow but no rain; the fire mountains none of them (their ash is in the picture). A scene whose
// weather ends ("WEATHER:off", as in "The rain has stopped for you, it seems") hands over to its level
// with no weather.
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

// What may fall from the sky in a place; thunder may roll anywhere.
constexpr int kUnderARoof = 0;
constexpr int kGreenLandAndSea = level::WEATHER_FOG | level::WEATHER_RAIN;
constexpr int kFrost = level::WEATHER_FOG | level::WEATHER_SNOW;
constexpr int kFireMountains = 0;

struct WeatherPlace {
  const char* picture;  // pack entry
  int falls;            // the falling weather its climate allows
};

// Every place picture the levels and scenes name. A new one must be added here with its climate.
constexpr std::array kWeatherPlaces{
    WeatherPlace{"graphics/backgrounds/glade.jpg", kGreenLandAndSea},
    WeatherPlace{"graphics/backgrounds/bramble.jpg", kGreenLandAndSea},
    WeatherPlace{"graphics/backgrounds/orchard.jpg", kGreenLandAndSea},
    WeatherPlace{"graphics/backgrounds/harbour.jpg", kGreenLandAndSea},
    WeatherPlace{"graphics/backgrounds/tides.jpg", level::WEATHER_FOG},  // a clear dawn, mist on the sea
    WeatherPlace{"graphics/backgrounds/frost.jpg", kFrost},
    WeatherPlace{"graphics/backgrounds/glacier.jpg", kFrost},
    WeatherPlace{"graphics/backgrounds/town.jpg", kGreenLandAndSea},
    WeatherPlace{"graphics/backgrounds/cloister.jpg", kUnderARoof},  // the roofed walk round the garth
    WeatherPlace{"graphics/backgrounds/marsh.jpg", kGreenLandAndSea},
    WeatherPlace{"graphics/backgrounds/raven.jpg", kGreenLandAndSea},
    WeatherPlace{"graphics/backgrounds/ember.jpg", kFireMountains},
    WeatherPlace{"graphics/backgrounds/castle.jpg", kUnderARoof},  // the great hall
    WeatherPlace{"graphics/backgrounds/mirrorhall.jpg", kUnderARoof},
    WeatherPlace{"scenes/backgrounds/thornkeep_hall.jpg", kUnderARoof},
    WeatherPlace{"scenes/backgrounds/thornkeep_hall_night.jpg", kUnderARoof},
    WeatherPlace{"scenes/backgrounds/vellmark_road.jpg", kGreenLandAndSea},
    WeatherPlace{"scenes/backgrounds/vellmark_road_rain.jpg", kGreenLandAndSea},
    WeatherPlace{"scenes/backgrounds/ostvar_harbour.jpg", kGreenLandAndSea},
    WeatherPlace{"scenes/backgrounds/ostvar_harbour_ship.jpg", kGreenLandAndSea},
    WeatherPlace{"scenes/backgrounds/grimsulk_gate.jpg", kFrost},
    WeatherPlace{"scenes/backgrounds/grimsulk_gate_open.jpg", kFrost},
    WeatherPlace{"scenes/backgrounds/quillhaven_harbour.jpg", kGreenLandAndSea},
    WeatherPlace{"scenes/backgrounds/quillhaven_harbour_dusk.jpg", kGreenLandAndSea},
    WeatherPlace{"scenes/backgrounds/quillhaven_banner.jpg", kGreenLandAndSea},
    WeatherPlace{"scenes/backgrounds/lighthouse_lamp.jpg", kUnderARoof},
    WeatherPlace{"scenes/backgrounds/lighthouse_lamp_lit.jpg", kUnderARoof},
    WeatherPlace{"scenes/backgrounds/frosted_path.jpg", kFrost},
    WeatherPlace{"scenes/backgrounds/frosted_path_dawn.jpg", kFrost},
    WeatherPlace{"scenes/backgrounds/frostwater_falls.jpg", kFrost},
    WeatherPlace{"scenes/backgrounds/frostwater_falls_vision.jpg", kFrost},
    WeatherPlace{"scenes/backgrounds/bell_tower.jpg", kGreenLandAndSea},
    WeatherPlace{"scenes/backgrounds/bell_tower_ringing.jpg", kGreenLandAndSea},
    WeatherPlace{"scenes/backgrounds/moonlit_cloister.jpg", kUnderARoof},
    WeatherPlace{"scenes/backgrounds/moonlit_cloister_glow.jpg", kUnderARoof},
    WeatherPlace{"scenes/backgrounds/thornwood_edge.jpg", kGreenLandAndSea},
    WeatherPlace{"scenes/backgrounds/thornwood_edge_clear.jpg", kGreenLandAndSea},
    WeatherPlace{"scenes/backgrounds/cursed_grove.jpg", kGreenLandAndSea},
    WeatherPlace{"scenes/backgrounds/cursed_grove_cleared.jpg", kGreenLandAndSea},
    WeatherPlace{"scenes/backgrounds/emberfall_pass.jpg", kFireMountains},
    WeatherPlace{"scenes/backgrounds/emberfall_pass_open.jpg", kFireMountains},
    WeatherPlace{"scenes/backgrounds/ashen_shrine.jpg", kUnderARoof},
    WeatherPlace{"scenes/backgrounds/ashen_shrine_flare.jpg", kUnderARoof},
    WeatherPlace{"scenes/backgrounds/ashen_shrine_dawn.jpg", kUnderARoof},
    WeatherPlace{"scenes/backgrounds/castle_moat.jpg", kGreenLandAndSea},
    WeatherPlace{"scenes/backgrounds/castle_moat_bridge.jpg", kGreenLandAndSea},
    WeatherPlace{"scenes/backgrounds/hall_of_mirrors.jpg", kUnderARoof},
    WeatherPlace{"scenes/backgrounds/hall_of_mirrors_lit.jpg", kUnderARoof},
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
    for (const WeatherPlace& p : kWeatherPlaces) falls_[p.picture] = p.falls;
    adventure::tSceneMap::Load();
    scenes_ = {{0, "0.scene"}};
    for (const auto& [level, file] : adventure::sceneIndex) scenes_[platform::stringToInt(level)] = file;
    adventure::sceneIndex.clear();
  }

  // The falling weather the picture's climate allows; a picture missing from the table fails the test.
  int falls(const std::string& picture) const {
    const auto found = falls_.find(picture);
    EXPECT_NE(found, falls_.end()) << picture << " is in no row of kWeatherPlaces: what is its climate?";
    return found != falls_.end() ? found->second : 0;
  }

  // What falls in `weather` and not in the climate of `picture`: none where the weather fits.
  int unfitting(int weather, const std::string& picture) const { return weather & kFallingWeather & ~falls(picture); }

  static adventure::tSceneFile readScene(const std::string& file) {
    const auto lines = platform::readTextLines(std::string(app::assetPrefix) + "scenes/" + file);
    EXPECT_TRUE(lines) << file;
    std::string error;
    const auto scene = adventure::parseSceneFile(lines.value_or(std::vector<std::string>{}), &error);
    EXPECT_TRUE(scene) << file << ": " << error;
    return scene.value_or(adventure::tSceneFile{});
  }

  std::map<std::string, int> falls_;
  std::map<int, std::string> scenes_;  // level number (0 the prologue) -> scene file
};

TEST_F(StoryWeather, OnlyWeatherOfThePlacesClimateFalls) {
  ASSERT_FALSE(level::levelTypes().List.empty());
  for (const auto& [number, info] : level::levelTypes().List) {
    const auto p = level::tLevelParameters::Create(platform::stringToInt(number));
    const std::string picture = "graphics/backgrounds/" + platform::lowerText(p->general.backgroundfile);
    EXPECT_EQ(unfitting(p->general.weatherType, picture), 0)
        << "level " << number << " (" << info.name << ") has weather " << p->general.weatherType << " in " << picture
        << ", where only " << falls(picture) << " can fall";
  }
  for (const auto& [level, file] : scenes_) {
    const adventure::tSceneFile scene = readScene(file);
    for (const std::string& picture : scenePlacePictures(scene)) {
      EXPECT_EQ(unfitting(scene.weatherType, picture), 0)
          << file << " has weather " << scene.weatherType << " and shows " << picture << ", where only "
          << falls(picture) << " can fall";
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
