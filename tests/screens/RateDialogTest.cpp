/*
 * Drives the rate dialog inside a booted game harness: a test opens it through the dialog manager,
 * presses its buttons directly, then checks what came out of it. The results are read from outside
 * the dialog: analytics events, a stored preference, the player data, the URLs given to the store
 * opener and the number of toasts spawned. SetUp registers components before booting the harness
 * and adds the screen dialogs afterwards, because the manager pointer is filled in only by then.
 * The opener, the templates and the modal sort order are shared by the whole process, so they are
 * reset around each test.
 */
#include "screens/rate/RateDialog.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/Application.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/ads/StandInAdsSdk.h"
#include "engine/sdk/analytics/StandInAnalyticsSdk.h"
#include "engine/sdk/remoteconfig/StandInRemoteConfigSdk.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/EngineComponents.h"
#include "engine/templates/Templates.h"
#include "framework/EventBus.h"
#include "framework/ServiceLocator.h"
#include "framework/context/SceneData.h"
#include "framework/controllers/BaseSceneController.h"
#include "framework/dialogs/BaseModalDialog.h"
#include "framework/dialogs/DialogComponents.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/pool/PoolManager.h"
#include "framework/transitions/NullLoadingScene.h"
#include "framework/transitions/NullSceneTransition.h"
#include "game/context/GameContext.h"
#include "screens/common/AutoHideNotificationDialog.h"
#include "screens/common/CommonScreenComponents.h"
#include "screens/rate/StorePage.h"
#include "support/GameContextHarness.h"

namespace screens {
namespace {

using namespace std::chrono_literals;

class RateDialogTest : public ::testing::Test {
protected:
  // Static because it runs in the initializer of `h`, before the other fixture members exist.
  static testsupport::GameContextHarness::Options HarnessOptions() {
    testsupport::GameContextHarness::Options options;
    options.start = "2026-03-10T10:00:00Z";
    options.dialogs = true;
    return options;
  }
  void SetUp() override {
    engine::Resources::Reset();
    // The registry outlives a single test, so "Canvas" serves as the marker that an earlier test
    // has already registered the engine components.
    if (!engine::ComponentRegistry::Global().Contains("Canvas")) engine::RegisterEngineComponents();
    framework::RegisterDialogComponents();
    RegisterCommonScreenComponents();
    framework::BaseModalDialog::ResetAdditionalSortOrder();
    // The opener captures this fixture. TearDown replaces it with an empty one, so no later store
    // call can reach a destroyed fixture.
    StorePage::SetOpener([this](const std::string& url) { opened.push_back(url); });
    // The spawn event reports other pooled objects too, so only those carrying the notification
    // component count as toasts.
    spawns = framework::PoolManager::OnSpawnEvent.Subscribe([this](engine::GameObject* object) {
      if (object->GetComponent<AutoHideNotificationDialog>()) ++toasts;
    });
    ASSERT_TRUE(h.Boot());
    h.Frames(10);
    context = h.context;
    manager = h.dialogManager;
    AddCommonScreenDialogs(*manager);
    // Drops the events recorded while booting, so RateEvents() sees only what the test itself
    // causes.
    analytics->Clear();
  }
  void TearDown() override {
    StorePage::SetOpener({});
    engine::Templates::Reset();
    framework::BaseModalDialog::ResetAdditionalSortOrder();
  }
  void Frames(int n) { h.Frames(n); }

  // As the level complete screen opens it.
  RateDialog* Open(int level) {
    // Filled by reference in TryShowModalDialog and left null if nothing opens. The level passed
    // to Setup() is the one the rate event reports later.
    RateDialog* dialog = nullptr;
    EXPECT_TRUE(manager->TryShowModalDialog(framework::DialogId::Rate, dialog));
    if (dialog) dialog->Setup(manager, context->Tracker(), level);
    return dialog;
  }
  static void Press(engine::ui::Button* button) {
    ASSERT_NE(button, nullptr);
    // A disabled button swallows the press, as it would for a player. The handlers run inside
    // Invoke(), so their effects can be checked without stepping a frame.
    if (button->Interactable()) button->onClick.Invoke();
  }
  // A star counts as lit when its first child object is active; a star without children counts as
  // unlit.
  static std::vector<bool> Lit(const RateDialog& dialog) {
    std::vector<bool> lit;
    for (const auto& star : dialog.StarButtons()) {
      lit.push_back(star->GetTransform()->ChildCount() > 0 && star->GetTransform()->GetChild(0)->Owner()->ActiveSelf());
    }
    return lit;
  }
  // Flattens each event to "key=value " pairs with a trailing space and leaves out eventName. One
  // star at level 6 gives "star=1 level=6 ", which is why the expected strings end in a space.
  std::vector<std::string> RateEvents() const {
    std::vector<std::string> out;
    for (const auto& event : analytics->EventsNamed("rate")) {
      std::string text;
      for (const auto& [key, value] : event.parameters) {
        if (key != "eventName") text += key + "=" + value + " ";
      }
      out.push_back(text);
    }
    return out;
  }

  // Declared first because `analytics` refers into it. It is also destroyed last, after the
  // context reference and the spawn subscription.
  testsupport::GameContextHarness h{HarnessOptions()};
  std::shared_ptr<engine::sdk::StandInAnalyticsSdk>& analytics = h.analytics;
  engine::Ref<game::GameContext> context;
  framework::DialogManager* manager = nullptr;
  std::vector<std::string> opened;
  engine::Subscription spawns;
  int toasts = 0;
};

TEST_F(RateDialogTest, OpensWithNoStarAndSubmitOff) {
  RateDialog* dialog = Open(6);
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->StarButtons().size(), 5u);
  EXPECT_EQ(dialog->RatedApp(), 0);
  EXPECT_EQ(Lit(*dialog), std::vector<bool>(5, false));
  EXPECT_FALSE(dialog->SubmitButton()->Interactable());
  // One open modal dialog raises the shared sort order from 0 to 1.
  EXPECT_EQ(framework::BaseModalDialog::AdditionalSortOrder(), 1);
}

TEST_F(RateDialogTest, TappingAStarLightsItAndTheStarsBeforeIt) {
  RateDialog* dialog = Open(6);
  // The list counts from zero, so index 2 is the third star and lights three. Tapping index 0
  // afterwards must switch the second and third off again and leave a rating of 1.
  Press(dialog->StarButtons()[2].Get());
  EXPECT_EQ(Lit(*dialog), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_TRUE(dialog->SubmitButton()->Interactable());
  Press(dialog->StarButtons()[0].Get());
  EXPECT_EQ(Lit(*dialog), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(dialog->RatedApp(), 1);
}

TEST_F(RateDialogTest, ALowRatingIsSentThankedAndLeavesThePlayerUnrated) {
  RateDialog* dialog = Open(6);
  Press(dialog->StarButtons()[0].Get());
  Press(dialog->SubmitButton());
  EXPECT_EQ(RateEvents(), std::vector<std::string>{"star=1 level=6 "});
  EXPECT_EQ(toasts, 1);
  EXPECT_FALSE(context->PlayerData().Rated);
  EXPECT_TRUE(opened.empty());
  // This preference is 1 after Later as well, so it does not tell a rating from a dismissal.
  // PlayerData().Rated does, and it stays false here.
  EXPECT_EQ(engine::Preferences::GetInt(RateDialog::kRatedPreference), 1);
  EXPECT_FALSE(dialog->IsCounted());
}

TEST_F(RateDialogTest, FiveStarsMarkThePlayerRatedAndOpenTheStorePage) {
  RateDialog* dialog = Open(15);
  Press(dialog->StarButtons()[4].Get());
  Press(dialog->SubmitButton());
  EXPECT_EQ(RateEvents(), std::vector<std::string>{"star=5 level=15 "});
  EXPECT_TRUE(context->PlayerData().Rated);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], StorePage::Url());
  EXPECT_NE(opened[0].find(StorePage::ApplicationId()), std::string::npos);
  EXPECT_EQ(toasts, 0);
  EXPECT_EQ(engine::Preferences::GetInt(RateDialog::kRatedPreference), 1);
}

TEST_F(RateDialogTest, WithoutADesktopTheStorePageIsLoggedAndJournaledOnly) {
  StorePage::SetOpener({});
  // Taken before the dialog opens, so Since(seen) returns only the entries this test adds.
  const std::uint64_t seen = engine::sdk::SdkJournal::Shared().LastSequence();
  engine::LogCapture log;
  RateDialog* dialog = Open(15);
  Press(dialog->StarButtons()[4].Get());
  Press(dialog->SubmitButton());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Open URL: " + StorePage::Url()));
  std::vector<std::string> urls;
  for (const auto& entry : engine::sdk::SdkJournal::Shared().Since(seen)) {
    // Entries of other SDKs are passed over. A platform entry without a url would add an empty
    // string and fail the comparison below.
    if (entry.sdk == "platform") urls.push_back(entry.payload.value("url", ""));
  }
  EXPECT_EQ(urls, std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.kelvra.puzzle"});
}

TEST_F(RateDialogTest, LaterSendsNothingAndThePromptStays) {
  RateDialog* dialog = Open(6);
  Press(dialog->StarButtons()[3].Get());
  Press(dialog->LaterButton());
  EXPECT_TRUE(RateEvents().empty());
  EXPECT_FALSE(context->PlayerData().Rated);
  EXPECT_FALSE(dialog->IsCounted());
  // Back to 0 with no frame stepped in between: the dialog gives up its place in the order inside
  // the press itself.
  EXPECT_EQ(framework::BaseModalDialog::AdditionalSortOrder(), 0);
  EXPECT_EQ(engine::Preferences::GetInt(RateDialog::kRatedPreference), 1);
}

TEST_F(RateDialogTest, AReusedDialogSendsOneEventPerSubmit) {
  // A pool of one makes the second Open() reuse the first dialog once it has been handed back,
  // which the two frames after the submit allow for. A click handler left over from the first use
  // would then send a second event for one submit.
  manager->PoolDialog<RateDialog>(framework::DialogId::Rate, 1);
  RateDialog* first = Open(6);
  Press(first->StarButtons()[1].Get());
  Press(first->SubmitButton());
  Frames(2);
  RateDialog* second = Open(15);
  // Without this the checks below would also pass on a fresh dialog and say nothing about reuse.
  ASSERT_EQ(second, first);
  EXPECT_EQ(second->RatedApp(), 0);
  EXPECT_EQ(Lit(*second), std::vector<bool>(5, false));
  Press(second->StarButtons()[2].Get());
  Press(second->SubmitButton());
  EXPECT_EQ(RateEvents(), (std::vector<std::string>{"star=2 level=6 ", "star=3 level=15 "}));
  EXPECT_EQ(toasts, 2);
}

TEST_F(RateDialogTest, ASecondHideOfOneShowDoesNothing) {
  RateDialog* dialog = Open(6);
  RateDialog* other = Open(6);
  ASSERT_NE(other, dialog);
  EXPECT_EQ(framework::BaseModalDialog::AdditionalSortOrder(), 2);
  // Two open dialogs stand at 2. The first Hide() takes it to 1, and the repeat must not take it
  // to 0, since `other` is still open and counted.
  dialog->Hide();
  dialog->Hide();
  EXPECT_EQ(framework::BaseModalDialog::AdditionalSortOrder(), 1);
  EXPECT_TRUE(other->IsCounted());
}

} // namespace
} // namespace screens
