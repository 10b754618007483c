// The first visit's intro in the mansion scene, over the shipped script "Levels/Mansion",
// its scenery and the mansion's content: the order of its steps from the scripted scene to
// the free decor and the way on.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "MansionFixture.h"
#include "engine/render/Camera.h"
#include "level/runtime/actors/builders/LevelBuilders.h"
#include "level/scene/MansionIntroLevel.h"
#include "mansion/intro/MansionIntroPresenter.h"
#include "screens/levelcomplete/MansionSceneMemory.h"

namespace mansiontest {
namespace {

class MansionIntroTest : public MansionTest {
protected:
  void SetUp() override {
    MansionTest::SetUp();
    level::RegisterLevelActorComponents();
    level::InstallMansionIntroLevel();
  }
  void TearDown() override {
    mansion::IIntroLevel::SetMaker({});
    MansionTest::TearDown();
  }
  void OpenTheIntro(nlohmann::ordered_json save = Player(5, "English", 0)) {
    OpenTheMansionScene(save, [](framework::ShortTermMemory& memory) {
      memory.Remember(std::make_shared<screens::OpenMansionFirstRoom>());
    });
    intro = SceneScreen<mansion::MansionIntroPresenter>();
    ASSERT_NE(intro, nullptr);
  }
  mansion::MansionView& View() const { return *intro->View(); }
  std::vector<std::string> VisibleOffers() const {
    std::vector<std::string> names;
    for (mansion::DecorOfferView* offer : View().DecorOfferViews())
      if (offer->Owner()->ActiveSelf()) names.push_back(offer->Decor()->Name());
    return names;
  }
  static float CameraSize() { return engine::Camera::Main()->OrthographicSize(); }

  std::shared_ptr<mansion::MansionIntroPresenter> intro;
};

TEST_F(MansionIntroTest, TheScriptPlaysInItsSceneryThenTheMansionOffersOnlyTheFreeDecor) {
  OpenTheIntro();
  // The scripted scene: the mansion and its bar are hidden, the intro's scenery shows.
  EXPECT_FALSE(View().IsShowing());
  EXPECT_FALSE(View().MansionRoot()->ActiveSelf());
  EXPECT_TRUE(intro->IntroView()->HomeRoot()->ActiveSelf());
  EXPECT_EQ(View().MansionRoot()->GetTransform()->Position(), (engine::Vec3{2, 2.63f, 0}));
  EXPECT_EQ(View().OfferCount(), 3);
  EXPECT_EQ(VisibleOffers(), (std::vector<std::string>{"Rug"})) << "only the free decor, last of the fill";
  EXPECT_FLOAT_EQ(CameraSize(), 6.4f + 4) << "the intro's zoom replaced the mansion's";
  EXPECT_EQ(intro->TutorialHand(), nullptr);

  h.Frames(60);
  EXPECT_FALSE(View().IsShowing()) << "the hero is still on the garden path";
  // The script ends by completing its level.
  ASSERT_TRUE(FramesUntil([this] { return View().IsShowing(); }, 60 * 15)) << "the script completes";
  EXPECT_TRUE(View().MansionRoot()->ActiveSelf());
  ASSERT_NE(intro->TutorialHand(), nullptr);
  EXPECT_TRUE(intro->TutorialHand()->ActiveSelf());
  EXPECT_FALSE(View().GetActiveNextLevelButton());
  EXPECT_FALSE(View().HomeButton()->Owner()->ActiveSelf());
  h.Frames(40);
  EXPECT_FLOAT_EQ(CameraSize(), 6.4f + 4 + 8);

  // The free decor: every offer again, the rug placed, the camera point back, then the way on.
  mansion::DecorOfferView* rug = View().DecorOfferViews().back();
  Tap(rug->Button());
  EXPECT_EQ(VisibleOffers(), (std::vector<std::string>{"Sofa", "Lamp", "Painting"}));
  EXPECT_TRUE(intro->TutorialHand()->ActiveSelf()) << "the hand stays until the rug is in place";
  h.Frames(60 * 2 + 10);
  EXPECT_EQ(View().CameraCenter()->Position(), (engine::Vec3{0, 0, 0}));
  EXPECT_NE(View().FloorRoot()->Find("Floor1/LivingRoom/Points/Rug")->ChildCount(), 0u);
  EXPECT_FALSE(intro->TutorialHand()->ActiveSelf());
  EXPECT_TRUE(View().GetActiveNextLevelButton());

  Tap(View().NextLevelButton());
  EXPECT_TRUE(FramesUntil([] { return screens::menutest::g_gameplayEntries == 1; }));
  EXPECT_FALSE(h.context->ShortTermMemory().HasMemory<screens::OpenMansionFirstRoom>());
}

TEST_F(MansionIntroTest, ACoinOfferLastInTheFillAlsoEndsTheTutorialButLeavesTheOthersHidden) {
  // With the sofa already placed the fill ends on the painting, a coin offer.
  nlohmann::ordered_json save = Player(5, "English", 300);
  save["DecorRooms"] = nlohmann::ordered_json::array(
      {{{"Id", "1"}, {"Unlock", true}, {"Decors", {{{"Id", "1"}, {"IsDecorated", true}}}}}});
  OpenTheIntro(save);
  ASSERT_EQ(VisibleOffers(), (std::vector<std::string>{"Painting"}));
  ASSERT_TRUE(FramesUntil([this] { return View().IsShowing(); }, 60 * 15));
  h.Frames(40);
  Tap(View().DecorOfferViews().back()->Button());
  EXPECT_EQ(Context().CurrencyRepo().GetCurrency(game::CurrencyType::Gold)->TotalAmount(), 50);
  h.Frames(40);
  EXPECT_FALSE(intro->TutorialHand()->ActiveSelf());
  EXPECT_TRUE(View().GetActiveNextLevelButton());
  EXPECT_EQ(VisibleOffers(), (std::vector<std::string>{"Plant"}))
      << "only the refill's new offer shows; the lamp and the rug stay hidden";
}

} // namespace
} // namespace mansiontest
