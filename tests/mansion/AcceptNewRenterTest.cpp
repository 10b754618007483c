// The new renter's welcome in both hosts over the shipped scenery: the camera's zoom and
// focus on the start of the renter's path, the mansion screen half a second later with the
// buttons of that host, and the record's life.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "MansionFixture.h"
#include "engine/render/Camera.h"
#include "game/mansion/RenterManager.h"
#include "game/scenes/MenuScene.h"
#include "mansion/acceptance/AcceptNewRenterPresenter.h"
#include "mansion/acceptance/HomeAcceptNewRenterPresenter.h"
#include "mansion/rentdue/RenterCollectDuePresenter.h"
#include "mansion/scene/MansionSceneMemory.h"
#include "screens/levelcomplete/MansionSceneMemory.h"

namespace mansiontest {
namespace {

using nlohmann::ordered_json;

// Two renters in the guest room (open from level 1): "1" first, "3" second.
ordered_json TwoInTheGuestRoom() {
  ordered_json player = screens::menutest::Player(10);
  // The order of the renters decides their paths: "1" is at index 0 and walks from Path0, "3" is
  // at index 1 and walks from Path1.
  player["RentRooms"] =
      ordered_json::array({{{"Id", "2"}, {"Unlock", true}, {"Renters", {{{"Id", "1"}}, {{"Id", "3"}}}}}});
  return player;
}

class AcceptNewRenterTest : public MansionTest {
protected:
  static float CameraSize() { return engine::Camera::Main()->OrthographicSize(); }
  static engine::Vec3 CameraAt() { return engine::Camera::Main()->GetTransform()->Position(); }
  // Turns seconds into frames at 60 a second. Adding 0.5 rounds to the nearest frame, so 0.4
  // seconds gives 24 frames even if the float product falls just short of 24.
  void Seconds(float seconds) { h.Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  // The world position of the first waypoint of the guest room's path `index`.
  engine::Vec3 PathStart(mansion::AcceptNewRenterView& view, int index) const {
    const game::RentRoom* room = Context().RenterManager().GetRoom("2");
    engine::Transform* start = room ? view.FindRenterStartingPoint(*room, index) : nullptr;
    // A non-fatal check, because fatal ones cannot be used in a function that returns a value.
    // After a failure the zero vector lets the test run on to its own comparisons.
    EXPECT_NE(start, nullptr) << "Path" << index;
    return start ? start->Position() : engine::Vec3{};
  }
  // These two types tell a record where the renter was accepted, after a level or in the menu, and
  // the tests expect different buttons for each.
  static std::type_index Gameplay() { return std::type_index(typeid(screens::menutest::GameplayStub)); }
  static std::type_index Menu() { return std::type_index(typeid(game::MenuScene)); }
};

TEST_F(AcceptNewRenterTest, AfterALevelTheMansionOpensHalfASecondLaterAroundTheSecondRentersPath) {
  // The record is left before the scene loads, because the scene picks its screen from what is
  // remembered.
  OpenTheMansionScene(TwoInTheGuestRoom(), [](framework::ShortTermMemory& memory) {
    memory.Remember(std::make_shared<mansion::AcceptNewRenter>("3", "2", Gameplay()));
  });
  auto accept = SceneScreen<mansion::AcceptNewRenterPresenter>();
  auto mansion = SceneScreen<mansion::MansionPresenter>();
  ASSERT_NE(accept, nullptr);
  ASSERT_NE(mansion, nullptr);
  EXPECT_TRUE(accept->IsShowing());
  EXPECT_EQ(SceneScreen<mansion::RenterCollectDuePresenter>(), nullptr) << "one record, one screen";
  const engine::Vec3 start = PathStart(*accept->View(), 1);
  EXPECT_EQ(accept->View()->CameraFocusPoint()->Position(), start) << "the depth of the waypoint kept";
  EXPECT_FLOAT_EQ(CameraAt().x, start.x);
  EXPECT_FLOAT_EQ(CameraAt().y, start.y);
  // The fixture has already run two frames after the scene was entered, enough for the size to
  // leave its starting 6.4.
  EXPECT_GT(CameraSize(), 6.4f) << "the zoom has begun";

  // These 24 frames and the fixture's two stay under the 30 of half a second; the 12 that follow
  // go past it.
  Seconds(0.4f);
  EXPECT_FALSE(mansion->IsShowing());
  Seconds(0.2f);
  ASSERT_TRUE(mansion->IsShowing()) << "the mansion after half a second";
  EXPECT_FALSE(mansion->View()->HomeButton()->Owner()->ActiveSelf());
  EXPECT_TRUE(mansion->View()->GetActiveNextLevelButton());
  EXPECT_TRUE(accept->View()->NextLevelButton()->Owner()->ActiveSelf()) << "the record comes from a level";
  EXPECT_TRUE(accept->IsShowing()) << "it stays under the mansion for the visit";
  EXPECT_TRUE(Context().ShortTermMemory().HasMemory<mansion::AcceptNewRenter>()) << "kept until the scene is left";
}

TEST_F(AcceptNewRenterTest, ARecordOfARenterHousedNowhereEndsAfterTheZoom) {
  OpenTheMansionScene(TwoInTheGuestRoom(), [](framework::ShortTermMemory& memory) {
    // Renter "7" is in no room of the save, so there is no path to focus on.
    memory.Remember(std::make_shared<mansion::AcceptNewRenter>("7", "2", Gameplay()));
  });
  const engine::Vec3 camera = CameraAt();
  // A full second is twice the usual wait, so a mansion that was going to open would be showing by
  // now.
  Seconds(1.0f);
  EXPECT_FALSE(SceneScreen<mansion::MansionPresenter>()->IsShowing());
  EXPECT_EQ(CameraAt(), camera);
}

TEST_F(AcceptNewRenterTest, AtHomeTheWelcomeReadsTheRecordOnceAndClosesWithTheMansion) {
  OpenTheMenu(TwoInTheGuestRoom());
  auto accept = Screen<mansion::HomeAcceptNewRenterPresenter>();
  auto mansion = MenuMansion();
  ASSERT_NE(accept, nullptr);
  // The menu is already open here, so the record only has to be in place before Show, which reads
  // and removes it.
  Context().ShortTermMemory().Remember(std::make_shared<mansion::AcceptNewRenter>("1", "2", Menu()));
  Screen<screens::HomePresenter>()->Hide();
  accept->Show();
  EXPECT_FALSE(Context().ShortTermMemory().HasMemory<mansion::AcceptNewRenter>()) << "read once";
  const engine::Vec3 start = PathStart(*accept->View(), 0);
  const engine::Vec3 focus = accept->View()->CameraFocusPoint()->Position();
  EXPECT_EQ(focus.x, start.x);
  EXPECT_EQ(focus.y, start.y);
  // Only x and y come from the waypoint at home; the depth is a fixed constant, while the mansion
  // scene keeps the waypoint's own.
  EXPECT_EQ(focus.z, mansion::HomeAcceptNewRenterPresenter::kFocusDepth);

  // 36 frames, just past the 30 of the wait.
  Seconds(0.6f);
  ASSERT_TRUE(mansion->IsShowing());
  EXPECT_TRUE(mansion->View()->HomeButton()->Owner()->ActiveSelf()) << "taken at home: home is the way back";
  EXPECT_FALSE(mansion->View()->GetActiveNextLevelButton());
  EXPECT_FALSE(accept->View()->NextLevelButton()->Owner()->ActiveSelf());

  Tap(mansion->View()->HomeButton());
  EXPECT_FALSE(mansion->IsShowing());
  EXPECT_FALSE(accept->IsShowing()) << "closed together with the mansion";
  EXPECT_TRUE(Screen<screens::HomePresenter>()->IsShowing());
}

TEST_F(AcceptNewRenterTest, LeavingTheMansionBeforeTheWaitEndsDoesNotOpenItAgain) {
  OpenTheMenu(TwoInTheGuestRoom());
  auto accept = Screen<mansion::HomeAcceptNewRenterPresenter>();
  auto mansion = MenuMansion();
  Context().ShortTermMemory().Remember(std::make_shared<mansion::AcceptNewRenter>("1", "2", Menu()));
  accept->Show();
  // Hidden in the same frame it was shown, while the whole wait is still ahead.
  accept->Hide();
  // 42 frames outlast the wait, so a timer that survived Hide would have opened the mansion by
  // now.
  Seconds(0.7f);
  EXPECT_FALSE(mansion->IsShowing());
}

} // namespace
} // namespace mansiontest
