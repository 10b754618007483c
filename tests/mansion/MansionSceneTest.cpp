// The mansion scene over its shipped content: which screens the record left by the
// previous screen builds and shows, and the records forgotten when the scene is left.
#include <memory>
#include <string>
#include <typeindex>

#include <gtest/gtest.h>

#include "MansionFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "mansion/intro/MansionIntroPresenter.h"
#include "mansion/scene/MansionSceneMemory.h"
#include "screens/common/ResourcePresenter.h"
#include "screens/levelcomplete/MansionSceneMemory.h"

namespace mansiontest {
namespace {

using nlohmann::ordered_json;

// Opens the mansion scene with a prepared save and with records put in the context's short-term
// memory before the scene builds, then looks up which screens exist and which one shows. A renter
// record leaves the mansion built but hidden, a first-visit record gives the intro instead, and no
// record gives the mansion itself. The last scene test leaves and comes back to show that the
// records do not outlive a visit. Saves are counted from captured log text, so the count covers
// just the life of the capture. The final test checks the renter record alone, without a scene.
int Saves(const engine::LogCapture& log) {
  int saves = 0;
  for (const auto& line : log.Lines())
    if (line.text.find("Succeed in saving game") != std::string::npos) ++saves;
  return saves;
}

// One pet, one renter in room 2 and one placed decor in room 1, so the tests below can expect
// exactly one of each after the mansion's first show.
ordered_json Housed() {
  ordered_json save = Player(3, "English", 300);
  save["PetSaves"] = ordered_json::array({{{"Id", "1"}, {"Unlock", true}}});
  save["RentRooms"] =
      ordered_json::array({{{"Id", "2"}, {"Unlock", true}, {"Renters", ordered_json::array({{{"Id", "1"}}})}}});
  save["DecorRooms"] = ordered_json::array(
      {{{"Id", "1"}, {"Unlock", true}, {"Decors", ordered_json::array({{{"Id", "3"}, {"IsDecorated", true}}})}}});
  return save;
}

class MansionSceneTest : public MansionTest {
protected:
  // Null when the scene built no such screen; the intro test relies on that to tell a missing
  // screen from a hidden one.
  std::shared_ptr<mansion::MansionPresenter> Mansion() const { return SceneScreen<mansion::MansionPresenter>(); }
  framework::ShortTermMemory& Memory() const { return h.context->ShortTermMemory(); }
};

TEST_F(MansionSceneTest, WithNoRecordTheMansionShowsWithTheWayOnAndNoWayHome) {
  OpenTheMansionScene(Housed());
  auto mansion = Mansion();
  ASSERT_NE(mansion, nullptr);
  EXPECT_TRUE(mansion->IsShowing());
  EXPECT_TRUE(mansion->View()->GetActiveNextLevelButton());
  EXPECT_FALSE(mansion->View()->HomeButton()->Owner()->ActiveSelf());
  ASSERT_NE(SceneScreen<screens::ResourcePresenter>(), nullptr);
  EXPECT_TRUE(SceneScreen<screens::ResourcePresenter>()->IsShowing());
  EXPECT_EQ(SceneScreen<mansion::MansionIntroPresenter>(), nullptr);
  // The widening lasts half a second, 30 frames at 60 a second, so after 40 the size has settled
  // at 6.4 + 16 = 22.4.
  h.Frames(40);
  EXPECT_FLOAT_EQ(engine::Camera::Main()->OrthographicSize(), 22.4f) << "the scene's rig widens the view";
}

struct RecordCase {
  const char* name;
  std::function<void(framework::ShortTermMemory&)> remember;
};
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class MansionSceneRecordTest : public MansionSceneTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(MansionSceneRecordTest, ARenterRecordBuildsTheMansionShownAndHiddenOnce) {
  // Stays null until the callback runs, and lives outside it so that the captured lines can still
  // be counted after the scene has opened.
  std::unique_ptr<engine::LogCapture> log;
  OpenTheMansionScene(Housed(), [&log](framework::ShortTermMemory& memory) {
    log = std::make_unique<engine::LogCapture>(); // from the scene change on
    GetParam().remember(memory);
  });
  auto mansion = Mansion();
  ASSERT_NE(mansion, nullptr);
  EXPECT_FALSE(mansion->IsShowing()) << "the renter screen shows first";
  mansion::MansionView& view = *mansion->View();
  EXPECT_EQ(view.Renters().size(), 1u);
  EXPECT_EQ(view.Pets().size(), 1u);
  // A placed item hangs as the first child under its decor point, so a child here means that the
  // show put decor 3 in its room.
  EXPECT_NE(view.FindDecorTransform(*Context().MansionManager().GetRoom("1"),
                                    *Context().MansionManager().GetRoom("1")->GetDecor("3"))
                ->GetChild(0),
            nullptr);
  // Each hide writes one save, so a count of one also rules out a second show and hide.
  EXPECT_EQ(Saves(*log), 1) << "the hide wrote the save";
  EXPECT_EQ(view.OfferCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Records, MansionSceneRecordTest,
                         ::testing::Values(RecordCase{"RentDue",
                                                      [](framework::ShortTermMemory& m) {
                                                        m.Remember(std::make_shared<screens::OpenRenterDue>());
                                                      }},
                                           RecordCase{"AcceptNewRenter",
                                                      [](framework::ShortTermMemory& m) {
                                                        // Renter 1 and room 2 are the pair already housed by
                                                        // the save, and the scene type says where the renter
                                                        // was accepted.
                                                        m.Remember(std::make_shared<mansion::AcceptNewRenter>(
                                                            "1", "2", std::type_index(typeid(GameplayStub))));
                                                      }}),
                         [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

TEST_F(MansionSceneTest, TheFirstVisitBuildsOnlyTheIntro) {
  OpenTheMansionScene(
      Player(25), [](framework::ShortTermMemory& m) { m.Remember(std::make_shared<screens::OpenMansionFirstRoom>()); });
  auto intro = SceneScreen<mansion::MansionIntroPresenter>();
  ASSERT_NE(intro, nullptr);
  EXPECT_TRUE(intro->IsShowing());
  EXPECT_EQ(Mansion(), nullptr) << "no plain mansion screen besides the intro";
}

TEST_F(MansionSceneTest, LeavingForgetsEveryRecordSoTheNextVisitIsAPlainOne) {
  // All three records are left at once to find out which one decides the screen.
  OpenTheMansionScene(Housed(), [](framework::ShortTermMemory& m) {
    m.Remember(std::make_shared<screens::OpenRenterDue>());
    m.Remember(std::make_shared<screens::OpenMansionFirstRoom>());
    m.Remember(std::make_shared<mansion::AcceptNewRenter>("1", "2", std::type_index(typeid(game::MenuScene))));
  });
  auto intro = SceneScreen<mansion::MansionIntroPresenter>();
  ASSERT_NE(intro, nullptr) << "the first visit wins";
  intro->NextLevelHandler();
  ASSERT_TRUE(FramesUntil([] { return screens::menutest::g_gameplayEntries == 1; }));
  // The memory belongs to the context and not to the scene, so it can still be asked after the
  // mansion scene has been left.
  EXPECT_FALSE(Memory().HasMemory<screens::OpenRenterDue>());
  EXPECT_FALSE(Memory().HasMemory<screens::OpenMansionFirstRoom>());
  EXPECT_FALSE(Memory().HasMemory<mansion::AcceptNewRenter>());

  // Nothing is remembered before this second load, so a leftover record would show itself by
  // building the intro or hiding the mansion.
  h.context->LoadSceneAsync<mansion::MansionScene>();
  ASSERT_TRUE(FramesUntil([this] { return MansionScene() && MansionScene()->IsEnter(); }));
  ASSERT_NE(Mansion(), nullptr);
  EXPECT_TRUE(Mansion()->IsShowing());
  EXPECT_TRUE(Mansion()->View()->GetActiveNextLevelButton());
}

TEST(AcceptNewRenterRecord, TellsWhereTheRenterWasAccepted) {
  // The record compares its scene type with these routes: the stub stands for gameplay and
  // MenuScene for home.
  game::SceneRoutes::Set<GameplayStub, game::MenuScene>();
  const mansion::AcceptNewRenter home("1", "2", std::type_index(typeid(game::MenuScene)));
  const mansion::AcceptNewRenter level("1", "2", std::type_index(typeid(GameplayStub)));
  // A scene that is neither route answers no to both questions, so one answer cannot be derived by
  // negating the other.
  const mansion::AcceptNewRenter elsewhere("1", "2", std::type_index(typeid(mansion::MansionScene)));
  EXPECT_TRUE(home.AtHome());
  EXPECT_FALSE(home.AtLevelComplete());
  EXPECT_TRUE(level.AtLevelComplete());
  EXPECT_FALSE(level.AtHome());
  EXPECT_FALSE(elsewhere.AtHome());
  EXPECT_FALSE(elsewhere.AtLevelComplete());
  EXPECT_EQ(level.RenterId(), "1");
  EXPECT_EQ(level.RoomId(), "2");
  // The routes are static and would otherwise carry over into later tests.
  game::SceneRoutes::Clear();
}

} // namespace
} // namespace mansiontest
