// The mechanic hint on the shipped hint template: its text, and how a script restyles it.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/fixtures/MechanicStage.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/mechanics/hint/ShowMechanicHint.h"
#include "level/mechanics/hint/ShowMechanicHintView.h"

namespace {

class MechanicHintTest : public ::testing::Test, public mechanicstage::MechanicStage {
protected:
  void SetUp() override { Build(); }
  void TearDown() override { TearDownStage(); }

  // Looks the view up anew on each call, because the hint exists only after ShowMechanicHint has
  // run. HasActor is asked first, so FindActor is called only for a known id. The result is null
  // when the actor, its scene object or the view is absent.
  level::mechanics::ShowMechanicHintView* View() {
    if (!world->HasActor(level::mechanics::kMechanicHintId)) return nullptr;
    engine::GameObject* object = world->FindActor(level::mechanics::kMechanicHintId)->SceneObject();
    return object ? object->GetComponentInChildren<level::mechanics::ShowMechanicHintView>(true) : nullptr;
  }
};

TEST_F(MechanicHintTest, TheFontSizeSetsTheMarginOnEverySideAndTheScaleTheRectangle) {
  auto show = factory->ShowMechanicHint(level::mechanics::kMechanicHintId, "Erase", "Level17")->Execute();
  // The task is checked after one frame, which leaves room for work that does not finish inside
  // Execute.
  Frames(1);
  ASSERT_TRUE(show.IsCompletedSuccessfully());
  ASSERT_NE(View(), nullptr);
  ASSERT_NE(View()->TextTMP(), nullptr);
  auto edit = factory->EditMechanicHint("#112233", "#FFFFFF", 30, 1.5f, "", 0.5f)->Execute();
  Frames(1);
  ASSERT_TRUE(edit.IsCompletedSuccessfully());
  engine::ui::Text* text = View()->TextTMP();
  EXPECT_FLOAT_EQ(text->FontSize(), 30);
  // The font size of 30 doubles as the margin on all four sides. The scale of 1.5 goes to the
  // pivot rectangle's transform, so the font size itself stays 30.
  EXPECT_EQ(text->Margin(), engine::Vec4(30, 30, 30, 30));
  EXPECT_FLOAT_EQ(View()->PivotPositionRect()->GetTransform()->LocalScale().x, 1.5f);
}

TEST_F(MechanicHintTest, RestylingWithoutAHintShownFails) {
  // The stage is freshly built and shows no hint, so there is nothing to restyle and the task
  // faults instead of quietly succeeding.
  auto edit = factory->EditMechanicHint("#112233", "#FFFFFF", 30, 1, "", 1)->Execute();
  Frames(1);
  EXPECT_TRUE(edit.IsFaulted());
  (void)edit.Exception();
}

} // namespace
