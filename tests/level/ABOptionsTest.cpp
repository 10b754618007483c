// The option panel with real fingers through the UI: a press runs only its option's command,
// shows its mark and locks the panel; the mechanic only ends by a cancel; a panel used again
// takes touches again and runs each command once per press.
#include "level/mechanics/options/ABOptions.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"
#include "level/fixtures/MechanicStage.h"
#include "level/mechanics/options/ABOptionsView.h"

namespace {

using engine::Vec2;
using Ran = std::vector<std::string>;

class OptionsStage : public mechanicstage::MechanicStage {
public:
  OptionsStage() {
    Build();
    panel = Actor("Panel", "ABOptions");
  }
  ~OptionsStage() { TearDownStage(); }

  level::mechanics::ABOptionsButtonView* Option(const std::string& id) const {
    auto* view = panel->SceneObject()->GetComponentInChildren<level::mechanics::ABOptionsView>(true);
    for (auto* option : view->ButtonViews())
      if (option->IsId(id)) return option;
    return nullptr;
  }
  void Press(const std::string& id) {
    const auto corners = Option(id)->Owner()->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    const Vec2 centre((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    DownScreen(centre);
    UpScreen(centre);
  }
  std::shared_ptr<level::commands::BaseCommand> Note(const std::string& what) {
    return factory->Run([this, what] { ran.push_back(what); });
  }
  std::shared_ptr<level::mechanics::ABOptions> Options() {
    auto options = factory->ABOptions("Panel");
    options->Add("A", Note("A"))->Add("B", Note("B"))->Add("C", Note("C"));
    return options;
  }

  std::shared_ptr<level::IActor> panel;
  Ran ran;
};

TEST(ABOptionsTest, PressingBRunsOnlyBsCommandShowsItsMarkAndLeavesANoLongerAnswering) {
  OptionsStage s;
  auto options = s.Options();
  auto run = options->Execute();
  s.Frames(1);
  EXPECT_FALSE(s.Option("B")->TrueMark()->ActiveSelf());
  s.Press("B");
  EXPECT_EQ(s.ran, Ran{"B"});
  EXPECT_TRUE(s.Option("B")->TrueMark()->ActiveSelf());
  EXPECT_FALSE(s.Option("A")->TrueMark()->ActiveSelf());
  s.Press("A");
  s.Press("B");
  EXPECT_EQ(s.ran, Ran{"B"}) << "the panel is locked";
  s.Frames(30);
  EXPECT_FALSE(run.IsDone()) << "it never completes on its own";
  framework::EventBus::Broadcast(framework::EventKey::LevelComplete);
  s.Frames(1);
  EXPECT_TRUE(run.IsCanceled());
}

TEST(ABOptionsTest, APanelUsedAgainTakesTouchesAgainAndRunsEachCommandOncePerPress) {
  OptionsStage s;
  auto first = s.Options();
  auto firstRun = first->Execute();
  s.Frames(1);
  s.Press("A");
  ASSERT_EQ(s.ran, Ran{"A"});
  framework::EventBus::Broadcast(framework::EventKey::CleanupTask);
  s.Frames(1);
  ASSERT_TRUE(firstRun.IsCanceled());
  // The level starts again with new commands on the same panel.
  auto second = s.Options();
  auto secondRun = second->Execute();
  s.Frames(1);
  s.Press("A");
  EXPECT_EQ(s.ran, (Ran{"A", "A"})) << "one run per press, and the panel answers again";
}

} // namespace
