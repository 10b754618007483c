/*
 * Checks the short notice that rises, fades and hides by itself. The fixture builds a dialog
 * manager from its template, gives it the common dialogs and steps the engine in fixed frames, so
 * each test decides exactly how much of a toast's duration has passed. Times are taken from the
 * toast's own settings, which keeps the tests valid when the template is retuned. The static sort
 * order of the modal dialogs serves as a count of the toasts that are open and not yet hiding.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/EngineComponents.h"
#include "engine/templates/Templates.h"
#include "framework/ServiceLocator.h"
#include "framework/dialogs/BaseModalDialog.h"
#include "framework/dialogs/DialogComponents.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/pool/IPoolService.h"
#include "framework/pool/InternalPoolService.h"
#include "screens/common/AutoHideNotificationDialog.h"
#include "screens/common/CommonScreenComponents.h"
#include "support/ProcessState.h"
#include "support/ScreenComponents.h"

namespace screens {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ToastTest : public ::testing::Test {
protected:
  // The order matters: components are registered before a template that uses them is instantiated,
  // the pool service is in place before dialogs open, and the manager is initialized before it
  // receives the dialogs.
  void SetUp() override {
    testsupport::RegisterScreenComponents();
    framework::ServiceLocator::Register<framework::IPoolService>(std::make_shared<framework::InternalPoolService>());
    engine::GameObject* object = engine::Templates::Instantiate("Templates/Dialogs/DialogManager");
    ASSERT_NE(object, nullptr);
    manager = object->GetComponent<framework::DialogManager>();
    manager->Initialize();
    AddCommonScreenDialogs(*manager);
  }
  void Frame() { engine_.Step(kFrame); }
  void RunFor(float seconds) {
    // Adding 0.5 rounds to the nearest whole frame: 0.5 s gives 30 frames, even if the float
    // division lands just below 30.
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i)
      Frame();
  }

  static float RectY(const AutoHideNotificationDialog& toast) {
    return toast.Rect()->GetTransform()->LocalPosition().y;
  }

  engine::Engine engine_;
  framework::DialogManager* manager = nullptr;
  testsupport::ProcessState state_;
};

TEST_F(ToastTest, ShowsItsTextRisesAndHidesItselfAfterItsDuration) {
  AutoHideNotificationDialog* toast = AutoHideNotificationDialog::Open(manager, "Not enough coins!");
  ASSERT_NE(toast, nullptr);
  // A Ref is kept beside the raw pointer because the toast may be gone by the end, and only the
  // Ref can be tested for that.
  engine::Ref<AutoHideNotificationDialog> ref(toast);
  EXPECT_EQ(toast->TextUi()->GetText(), "Not enough coins!");
  EXPECT_EQ(framework::BaseModalDialog::AdditionalSortOrder(), 1);
  const float startY = RectY(*toast);
  ASSERT_GT(toast->Duration(), 0.0f);

  RunFor(toast->Duration() * 0.5f);
  EXPECT_GT(RectY(*toast), startY);
  EXPECT_FALSE(toast->IsHiding());

  // The two extra frames take the clock safely past the end despite rounding. The rise must stop
  // exactly at UpDistance and not run on with them.
  RunFor(toast->Duration() * 0.5f + 2 * kFrame);
  EXPECT_FLOAT_EQ(RectY(*toast), startY + toast->UpDistance());
  EXPECT_TRUE(toast->IsHiding());
  EXPECT_EQ(framework::BaseModalDialog::AdditionalSortOrder(), 0);

  // Faded out, it goes back to the pool.
  RunFor(toast->FadeDuration() + toast->ScaleDuration() + 0.1f);
  EXPECT_TRUE(!ref || !ref->Owner()->ActiveInHierarchy());
}

TEST_F(ToastTest, TwoToastsEachKeepTheirOwnTimer) {
  AutoHideNotificationDialog* first = AutoHideNotificationDialog::Open(manager, "one");
  ASSERT_NE(first, nullptr);
  const float duration = first->Duration();
  RunFor(duration * 0.5f);
  AutoHideNotificationDialog* second = AutoHideNotificationDialog::Open(manager, "two");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(framework::BaseModalDialog::AdditionalSortOrder(), 2);

  // The first toast is now just past its full duration and the second only past half of its own,
  // so a shared timer would hide both or neither.
  RunFor(duration * 0.5f + 2 * kFrame);
  EXPECT_TRUE(first->IsHiding());
  EXPECT_FALSE(second->IsHiding());
  EXPECT_EQ(second->TextUi()->GetText(), "two");

  RunFor(duration * 0.5f);
  EXPECT_TRUE(second->IsHiding());
  EXPECT_EQ(framework::BaseModalDialog::AdditionalSortOrder(), 0);
}

TEST_F(ToastTest, APooledToastShownAgainRisesFromItsStartAgain) {
  AutoHideNotificationDialog* toast = AutoHideNotificationDialog::Open(manager, "one");
  ASSERT_NE(toast, nullptr);
  const float startY = RectY(*toast);
  RunFor(toast->Duration() * 0.5f);
  // Shown again before its hide: the earlier timer and rise are dropped.
  toast->Show();
  EXPECT_FLOAT_EQ(RectY(*toast), startY);
  // This is 0.5 + 0.75 = 1.25 durations after the first showing but only 0.75 after the second, so
  // a timer left over from the first would have hidden the toast by now.
  RunFor(toast->Duration() * 0.75f);
  EXPECT_FALSE(toast->IsHiding());
  RunFor(toast->Duration() * 0.25f + 2 * kFrame);
  EXPECT_TRUE(toast->IsHiding());
  EXPECT_FLOAT_EQ(RectY(*toast), startY + toast->UpDistance());
}

TEST_F(ToastTest, AToastThatCannotOpenIsNotShown) {
  engine::LogCapture log;
  // A null manager is accepted: it logs a warning and returns null.
  EXPECT_EQ(AutoHideNotificationDialog::Open(nullptr, "lost"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No dialog manager"));

  // A manager without the toast's data logs it and opens nothing.
  engine::GameObject* bare = engine::Templates::Instantiate("Templates/Dialogs/DialogManager");
  auto* other = bare->GetComponent<framework::DialogManager>();
  // Initialized like the fixture's manager but without AddCommonScreenDialogs, so only the dialog
  // data is missing.
  other->Initialize();
  EXPECT_EQ(AutoHideNotificationDialog::Open(other, "lost"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No Modal Dialog Data with IdGenericAutoHide"));
  // Neither failed attempt may raise the sort order, since no dialog would ever hide to lower it
  // again.
  EXPECT_EQ(framework::BaseModalDialog::AdditionalSortOrder(), 0);
}

// SetUp has already added the dialogs once, so the call here is the second one and must leave the
// size of the list unchanged.
TEST_F(ToastTest, AddingTheDialogsTwiceKeepsOneEntryEach) {
  const std::size_t count = manager->ModalDialogDataList().size();
  AddCommonScreenDialogs(*manager);
  EXPECT_EQ(manager->ModalDialogDataList().size(), count);
}

} // namespace
} // namespace screens
