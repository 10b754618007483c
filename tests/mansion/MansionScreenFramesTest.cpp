// The mansion screen and the intro drawn by the offscreen backend and compared with their
// reference frames. KELVRA_UPDATE_REFERENCES=1 rewrites the references (look at each one
// before keeping it).
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "MansionFixture.h"
#include "engine/core/Random.h"
#include "engine/render/ImageFile.h"
#include "level/runtime/actors/builders/LevelBuilders.h"
#include "level/scene/MansionIntroLevel.h"
#include "mansion/intro/MansionIntroPresenter.h"
#include "screens/levelcomplete/MansionSceneMemory.h"
#include "support/FrameCompare.h"
#include "support/ReferenceFrame.h"
#include "support/SourceFile.h"

namespace mansiontest {
namespace {

namespace fs = std::filesystem;

// Brings the mansion or the intro to a repeatable moment and compares the drawn picture with a
// stored one. The fixture fixes the random seed, installs the intro level and swaps in the
// reference backend; each test then opens a save, steps a fixed number of frames and names its
// reference. The seed, the save and the frame count together decide the picture, so changing one
// of them can call for a new reference.
constexpr const char* kReferenceDir = "tests/mansion/fixtures/frames";

class MansionFrameTest : public MansionTest {
protected:
  void SetUp() override {
    // Seeded before the base set-up, so that random numbers drawn from there on follow the same
    // sequence in every run.
    engine::Random::InitState(7);
    MansionTest::SetUp();
    level::RegisterLevelActorComponents();
    level::InstallMansionIntroLevel();
  }
  void TearDown() override {
    // The intro level maker is static; an empty one is put back so that later tests do not inherit
    // this level.
    mansion::IIntroLevel::SetMaker({});
    MansionTest::TearDown();
  }
  std::unique_ptr<engine::IRenderBackend> MakeBackend() override { return testsupport::MakeReferenceBackend(); }

  void ExpectLooksAsReference(const std::string& name) {
    testsupport::ExpectBackendMatchesReference(renderer->Backend(), std::string(kReferenceDir) + "/" + name + ".png",
                                               "mansion-" + name + ".png");
  }
};

// A player at `stage` with `coins`, and the decor and renters of `mansion` in the save.
nlohmann::ordered_json Save(int stage, int coins, nlohmann::ordered_json mansion = nlohmann::ordered_json::object()) {
  nlohmann::ordered_json save = Player(stage, "English", coins);
  // Each key replaces the player's whole value for it, without merging: a given DecorRooms becomes
  // the complete list.
  for (auto& [key, value] : mansion.items())
    save[key] = value;
  return save;
}

TEST_F(MansionFrameTest, EmptyMansionFromTheHomeButton) {
  OpenTheMenu(Save(3, 750));
  Tap(Screen<screens::HomePresenter>()->View()->MansionButton());
  h.Frames(60);
  ExpectLooksAsReference("MansionEmpty");
}

// Twelve decors over rooms 1, 3 and 4. The flag sets all of them alike, while the rooms are
// unlocked either way.
nlohmann::ordered_json Rooms(bool decorated) {
  nlohmann::ordered_json rooms = nlohmann::ordered_json::array();
  const std::vector<std::pair<const char*, std::vector<const char*>>> decor = {
      {"1", {"1", "2", "3", "4", "5"}}, {"3", {"6", "7", "8"}}, {"4", {"9", "10", "11", "12"}}};
  for (const auto& [room, ids] : decor) {
    nlohmann::ordered_json decors = nlohmann::ordered_json::array();
    for (const char* id : ids)
      decors.push_back({{"Id", id}, {"IsDecorated", decorated}});
    rooms.push_back({{"Id", room}, {"Unlock", true}, {"Decors", decors}});
  }
  return rooms;
}

TEST_F(MansionFrameTest, FurnishedMansionInTheMansionScene) {
  OpenTheMansionScene(Save(30, 120, {{"DecorRooms", Rooms(true)}}));
  h.Frames(60);
  ExpectLooksAsReference("MansionFurnished");
}

TEST_F(MansionFrameTest, MansionWithRentersAndPets) {
  nlohmann::ordered_json mansion = {
      {"DecorRooms", Rooms(false)},
      {"PetSaves", {{{"Id", "1"}, {"Unlock", true}}, {{"Id", "2"}, {"Unlock", true}}, {{"Id", "3"}, {"Unlock", true}}}},
      {"RentRooms",
       {{{"Id", "2"}, {"Unlock", true}, {"Renters", {{{"Id", "1"}}, {{"Id", "2"}}}}},
        {{"Id", "5"}, {"Unlock", true}, {"Renters", {{{"Id", "3"}}}}},
        {{"Id", "6"}, {"Unlock", true}, {"Renters", {{{"Id", "4"}}}}}}}};
  OpenTheMansionScene(Save(30, 900, mansion));
  // Half a second more than the other mansion frames get, and part of the picture: residents move
  // on with each frame.
  h.Frames(90);
  ExpectLooksAsReference("MansionWithRenters");
}

TEST_F(MansionFrameTest, IntroScriptedScene) {
  OpenTheMansionScene(Save(5, 0), [](framework::ShortTermMemory& memory) {
    memory.Remember(std::make_shared<screens::OpenMansionFirstRoom>());
  });
  // A fixed count that stops inside the scripted part, before the intro's mansion view has come
  // up.
  h.Frames(70);
  ExpectLooksAsReference("IntroScene");
}

TEST_F(MansionFrameTest, IntroMansionWithTheFreeDecorAndTheHand) {
  OpenTheMansionScene(Save(5, 0), [](framework::ShortTermMemory& memory) {
    memory.Remember(std::make_shared<screens::OpenMansionFirstRoom>());
  });
  auto intro = SceneScreen<mansion::MansionIntroPresenter>();
  ASSERT_NE(intro, nullptr);
  // The presenter counts as showing from the start, so the wait asks its view instead. The limit
  // is 900 frames, 15 seconds at 60 a second.
  ASSERT_TRUE(FramesUntil([&intro] { return intro->View()->IsShowing(); }, 60 * 15));
  h.Frames(60);
  ExpectLooksAsReference("IntroMansion");
}

} // namespace
} // namespace mansiontest
