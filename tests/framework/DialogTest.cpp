/*
 * Runs the modal dialogs against a real engine whose time moves only when a test steps it. A
 * manager looks up a dialog class and id in its template data, the pool service spawns the object,
 * and showing it raises a static sort counter shared by the dialogs. Stepped frames then play the
 * fade and scale, and queued finger events reach the buttons through the event system. Hiding
 * gives the counter back at once, but the object is destroyed or returned to its pool only after
 * the animation. Component types have to be registered before a manager template is instantiated,
 * and the manager must be initialized before it can find a dialog.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/input/FingerEvent.h"
#include "engine/input/Fingers.h"
#include "engine/input/QueuedInputSource.h"
#include "engine/resources/Resources.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/EngineComponents.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ServiceLocator.h"
#include "framework/dialogs/BaseModalDialog.h"
#include "framework/dialogs/DialogComponents.h"
#include "framework/dialogs/DialogId.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/InputDialog.h"
#include "framework/dialogs/NotificationOkDialog.h"
#include "framework/dialogs/SimpleAnimModalDialog.h"
#include "framework/dialogs/YesNoDialog.h"
#include "framework/pool/IPoolService.h"
#include "framework/pool/InternalPoolService.h"
#include "framework/pool/PoolManager.h"
#include "support/ProcessState.h"

using namespace engine;
using framework::BaseModalDialog;
using framework::DialogId;
using framework::DialogManager;
using framework::InputDialog;
using framework::IPoolService;
using framework::NotificationOkDialog;
using framework::PoolManager;
using framework::ServiceLocator;
using framework::SimpleAnimModalDialog;
using framework::YesNoDialog;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The shipped dialogs' template values.
constexpr int kTemplateOrder = 100;
constexpr float kFadeDuration = 0.2f;
constexpr float kScaleDuration = 0.25f;

// A dialog class that no data names.
class UnlistedDialog : public SimpleAnimModalDialog {};

class DialogTest : public ::testing::Test {
protected:
  // Ownership of the source moves into fingers_, and queue_ stays behind as a plain pointer for
  // pushing events. It is valid only while fingers_ keeps this source.
  DialogTest() {
    auto source = std::make_unique<QueuedInputSource>();
    queue_ = source.get();
    fingers_.SetSource(std::move(source));
  }

  void SetUp() override {
    // Registering twice warns.
    if (!ComponentRegistry::Global().Contains("Canvas")) RegisterEngineComponents();
    framework::RegisterDialogComponents();
    ServiceLocator::Register<IPoolService>(std::make_shared<framework::InternalPoolService>());
    // Counts spawn events for the tests that need to know whether an object was handed out.
    // Preloading a pool does not count, as the pool test expects zero after it.
    spawnWatch_ = PoolManager::OnSpawnEvent.Subscribe([this](GameObject*) { ++spawns_; });
    manager_ = MakeManager("Templates/Dialogs/DialogManager");
    ASSERT_NE(manager_, nullptr);
  }
  // An initialized manager from a template holding one.
  static DialogManager* MakeManager(const std::string& path) {
    // Yields null if the template gives no object or the object has no manager, so callers assert
    // on the result before using it.
    GameObject* object = Templates::Instantiate(path);
    DialogManager* manager = object ? object->GetComponent<DialogManager>() : nullptr;
    if (manager) manager->Initialize();
    return manager;
  }

  void Frame() { engine_.Step(kFrame); }
  void RunFor(float seconds) {
    // Rounds to the nearest whole frame, since the float division may land just below it and
    // truncation would then lose a frame. 0.1 seconds gives 6 frames and the 0.35 of Settle gives
    // 21.
    for (long i = 0, n = std::lround(seconds / kFrame); i < n; ++i)
      Frame();
  }
  // Long enough for any show or hide of the shipped dialogs to end.
  void Settle() { RunFor(kScaleDuration + 0.1f); }

  // A tap at the middle of the object at `path` under the dialog's root.
  void Tap(const BaseModalDialog& dialog, const std::string& path) {
    Transform* target = dialog.GetTransform()->Find(path);
    // A fatal failure leaves only this helper, not the calling test; the tap is then simply not
    // made.
    ASSERT_NE(target, nullptr) << path;
    // A pooled dialog's root canvas is put back on the screen only when it is drawn or
    // raycast; the tap must aim at where it will be.
    ui::EventSystem::RaycastTop({0, 0});
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 200) and
    // (300, 260) would give (200, 230).
    auto corners = target->Owner()->GetComponent<ui::RectTransform>()->GetWorldCorners();
    const Vec2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    // Press and release go into separate frames, so one tap moves time on by two frames, about
    // 0.033 seconds. Animations keep running meanwhile.
    queue_->Push({0, FingerPhase::Down, at});
    Frame();
    queue_->Push({0, FingerPhase::Up, at});
    Frame();
  }

  static ui::CanvasGroup& Group(const SimpleAnimModalDialog& dialog) { return *dialog.GetCanvasGroup(); }
  // The scale is read from the object that carries the canvas group, not from the dialog's root,
  // and x stands for the whole scale.
  static float Scale(const SimpleAnimModalDialog& dialog) { return Group(dialog).GetTransform()->LocalScale().x; }
  static int Order(const BaseModalDialog& dialog) { return dialog.GetComponent<ui::Canvas>()->SortingOrder(); }

  template <class T> T* Open(DialogId id) {
    T* dialog = nullptr;
    // Not fatal, because the ASSERT macros need a function returning void. After a failed open the
    // test goes on with the null pointer it gets back.
    EXPECT_TRUE(manager_->TryShowModalDialog(id, dialog));
    return dialog;
  }

  // Declaration order matters for these three: fingers_ is built from engine_ and events_ from
  // fingers_. Destruction runs the other way, so each goes before the one it refers to.
  Engine engine_;
  Fingers fingers_{engine_};
  ui::EventSystem events_{fingers_};
  QueuedInputSource* queue_ = nullptr;
  DialogManager* manager_ = nullptr;
  int spawns_ = 0;
  Subscription spawnWatch_;
  testsupport::ProcessState state_;
};

// ---------------------------------------------------------------- finding the data

struct LookupCase {
  const char* name;
  // Hides the dialog class behind one signature, so that a single table can hold cases for
  // different classes.
  std::function<bool(DialogManager&)> open;
  bool opens;
  std::vector<std::string> errors;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LookupCase. It makes a failure show the case name instead of raw bytes.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

template <class T> std::function<bool(DialogManager&)> OpenAs(DialogId id) {
  // The class is fixed by the template argument and the id is captured by value, so the returned
  // function stays usable after OpenAs ends. Each call also checks that the result and the pointer
  // agree.
  return [id](DialogManager& manager) {
    T* dialog = nullptr;
    const bool opened = manager.TryShowModalDialog(id, dialog);
    EXPECT_EQ(opened, dialog != nullptr);
    return opened;
  };
}

class DialogLookupTest : public DialogTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(DialogLookupTest, AClassAndIdWithDataOpenElseTheFailureIsLoggedAndNothingSpawns) {
  // Capture starts after SetUp has built the manager, so the errors compared below come from this
  // lookup.
  LogCapture log;
  const LookupCase& c = GetParam();
  EXPECT_EQ(c.open(*manager_), c.opens);
  EXPECT_EQ(spawns_, c.opens ? 1 : 0);
  std::vector<std::string> errors;
  for (const auto& line : log.Lines()) {
    if (line.level == LogLevel::Error) errors.push_back(line.text);
  }
  // Count and order both have to match. An empty list therefore demands that no error was logged,
  // and a class without data must report the class first and the id second.
  EXPECT_THAT(errors, ElementsAreArray(c.errors));
}

// The last argument turns each case name into part of the test name. GoogleTest needs those names
// unique and made of letters and digits, so the cases have no spaces.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogLookupTest,
                         ::testing::Values(LookupCase{"Listed", OpenAs<YesNoDialog>(DialogId::GenericYesNo), true, {}},
                                           // Lookup is per class: the ok dialog's GenericOk is no yes/no dialog's.
                                           LookupCase{"IdOfAnotherClass",
                                                      OpenAs<YesNoDialog>(DialogId::GenericOk),
                                                      false,
                                                      {"No Modal Dialog Data with IdGenericOk"}},
                                           LookupCase{"IdOfNoClass",
                                                      OpenAs<NotificationOkDialog>(DialogId::Rate),
                                                      false,
                                                      {"No Modal Dialog Data with IdRate"}},
                                           LookupCase{"ClassWithoutData",
                                                      OpenAs<UnlistedDialog>(DialogId::GenericOk),
                                                      false,
                                                      {"Modal Dialog Type does not exist " + TypeName<UnlistedDialog>(),
                                                       "No Modal Dialog Data with IdGenericOk"}},
                                           // The class is matched exactly, not by what it derives from.
                                           LookupCase{
                                               "BaseClass",
                                               OpenAs<SimpleAnimModalDialog>(DialogId::GenericYesNo),
                                               false,
                                               {"Modal Dialog Type does not exist framework::SimpleAnimModalDialog",
                                                "No Modal Dialog Data with IdGenericYesNo"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, AnUninitializedManagerKnowsNoClass) {
  // Instantiated directly rather than through MakeManager, which would also call Initialize.
  GameObject* object = Templates::Instantiate("Templates/Dialogs/DialogManager");
  LogCapture log;
  YesNoDialog* dialog = nullptr;
  EXPECT_FALSE(object->GetComponent<DialogManager>()->TryShowModalDialog(DialogId::GenericYesNo, dialog));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Modal Dialog Type does not exist framework::YesNoDialog"));
}

TEST_F(DialogTest, TheFirstEntryOfAClassAndIdWinsAndBadEntriesAreSkipped) {
  const std::string panel = R"({"name": "%", "components": [{"type": "Canvas"}, {"type": "YesNoDialog"}]})";
  auto named = [&panel](const char* name) {
    std::string text = panel;
    // Works on a copy, so the pattern keeps its placeholder for the next name.
    return text.replace(text.find('%'), 1, name);
  };
  Resources::Mount("Test/First.json", named("First"));
  Resources::Mount("Test/Second.json", named("Second"));
  Resources::Mount("Test/Other.json", named("Other"));
  // The first three entries have an unknown class, an unknown id name and a number that is no id;
  // they account for the three warnings expected below. The fourth is valid but belongs to another
  // class. The last two name the same dialog, once by number and once by name, so First must win
  // over Second.
  Resources::Mount("Test/Manager.json", R"({"components": [{"type": "DialogManager", "modalDialogData": [
      {"modelType": "NoSuchDialog", "id": "GenericYesNo", "modalPrefab": "Test/Other"},
      {"modelType": "YesNoDialog", "id": "NoSuchId", "modalPrefab": "Test/Other"},
      {"modelType": "YesNoDialog", "id": 7, "modalPrefab": "Test/Other"},
      {"modelType": "NotificationOkDialog", "id": 1, "modalPrefab": "Test/Other"},
      {"modelType": "YesNoDialog", "id": 1, "modalPrefab": "Test/First"},
      {"modelType": "YesNoDialog", "id": "GenericYesNo", "modalPrefab": "Test/Second"}]}]})");
  LogCapture log;
  DialogManager* manager = MakeManager("Test/Manager");
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 3u);

  YesNoDialog* dialog = nullptr;
  ASSERT_TRUE(manager->TryShowModalDialog(DialogId::GenericYesNo, dialog));
  EXPECT_EQ(dialog->Owner()->Name(), "First");
  // Opened again while the first is still up: finding an entry does not use it up, and the order
  // of entries decides again.
  ASSERT_TRUE(manager->TryShowModalDialog(DialogId::GenericYesNo, dialog));
  EXPECT_EQ(dialog->Owner()->Name(), "First");
}

TEST_F(DialogTest, ATemplateWithoutTheClassOpensNothingAndLeavesNothingBehind) {
  Resources::Mount("Test/Plain.json", R"({"name": "Plain", "components": [{"type": "Canvas"}]})");
  Resources::Mount("Test/Manager.json", R"({"components": [{"type": "DialogManager", "modalDialogData": [
      {"modelType": "YesNoDialog", "id": "GenericYesNo", "modalPrefab": "Test/Plain"}]}]})");
  DialogManager* manager = MakeManager("Test/Manager");
  // Starts after the manager is made, so the single error counted below comes from the attempt to
  // open.
  LogCapture log;
  YesNoDialog* dialog = nullptr;
  EXPECT_FALSE(manager->TryShowModalDialog(DialogId::GenericYesNo, dialog));
  EXPECT_EQ(dialog, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 0);
  // Objects are searched for after one frame, so that a removal which takes effect only at the end
  // of a frame has happened.
  Frame();
  for (GameObject* root : engine_.Scenes().ActiveScene()->RootObjects())
    EXPECT_NE(root->Name(), "Plain");
}

// ---------------------------------------------------------------- spawn and show

TEST_F(DialogTest, DelayShowSpawnsTheTemplateAsItIsAndShowStartsTheDialog) {
  YesNoDialog* dialog = nullptr;
  ASSERT_TRUE(manager_->TryShowModalDialogDelayShow(DialogId::GenericYesNo, dialog));
  EXPECT_TRUE(dialog->Owner()->ActiveSelf());
  EXPECT_FALSE(dialog->IsCounted());
  EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 0);
  EXPECT_EQ(Order(*dialog), kTemplateOrder);
  // More than a full animation passes here. Alpha and scale staying at 1 shows that spawning alone
  // starts nothing.
  Settle();
  EXPECT_FLOAT_EQ(Group(*dialog).Alpha(), 1);
  EXPECT_FLOAT_EQ(Scale(*dialog), 1);

  dialog->Show();
  EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 1);
  EXPECT_EQ(Order(*dialog), kTemplateOrder + 1);
  // Show puts the group at its starting values within the call, before a frame is stepped, so the
  // dialog does not flash at full size first.
  EXPECT_FLOAT_EQ(Group(*dialog).Alpha(), 0);
  EXPECT_FLOAT_EQ(Scale(*dialog), 0);

  // The dialog from the delayed show is still out, so a normal open has to spawn another instance
  // rather than take that one over.
  YesNoDialog* shown = Open<YesNoDialog>(DialogId::GenericYesNo);
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown, dialog);
  EXPECT_TRUE(shown->IsCounted());
  EXPECT_FLOAT_EQ(Group(*shown).Alpha(), 0);
}

// ---------------------------------------------------------------- the shared sort order

TEST_F(DialogTest, StackedDialogsDrawAboveEachOtherAndTheCounterFollowsShowsAndHides) {
  auto* first = Open<YesNoDialog>(DialogId::GenericYesNo);
  // One that keeps the plain animated hide.
  auto* second = Open<InputDialog>(DialogId::GenericOk);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(Order(*first), kTemplateOrder + 1);
  EXPECT_EQ(Order(*second), kTemplateOrder + 2);
  EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 2);
  Settle();
  // Both dims cover the middle of the screen; the newer dialog takes the touch.
  GameObject* top = ui::EventSystem::RaycastTop({360, 1000});
  ASSERT_NE(top, nullptr);
  // A raycast returns the object that was hit, which may lie deep below the dialog's root, so
  // ancestry is checked instead of equality.
  EXPECT_TRUE(top->GetTransform()->IsChildOf(second->GetTransform()));

  // Taken while the object is alive; the reference tests false once the object is destroyed, which
  // a raw pointer could not tell.
  Ref<GameObject> secondObject(second->Owner());
  second->Hide();
  // The place in the stack is given back when the hide starts, not when the animation ends.
  EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 1);
  RunFor(0.1f);
  second->Hide(); // while hiding: no second count, and the first fade-out keeps its end
  EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 1);
  // These 11 frames and the 6 before make 17, just past the 15 of the scale animation. Had the
  // second Hide started the animation again, it would end only at frame 21 and the object would
  // still exist here.
  RunFor(kScaleDuration - 0.1f + 2 * kFrame);
  EXPECT_FALSE(secondObject);

  first->Hide();
  EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 0);
}

TEST_F(DialogTest, OnlyShownDialogsCount) {
  YesNoDialog* spawned = nullptr;
  ASSERT_TRUE(manager_->TryShowModalDialogDelayShow(DialogId::GenericYesNo, spawned));
  spawned->Hide(); // never shown: nothing to take back
  EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 0);

  auto* shown = Open<YesNoDialog>(DialogId::GenericYesNo);
  shown->Show(); // already counted
  EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 1);
  EXPECT_EQ(Order(*shown), kTemplateOrder + 1);

  // A scene unload destroys dialogs without a hide.
  Destroy(shown->Owner());
  // The dialog must give its count back when it is destroyed while shown. Otherwise the static
  // counter would stay at 1 and later dialogs would be sorted too high.
  Frame();
  EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 0);
}

// ---------------------------------------------------------------- animation

TEST_F(DialogTest, ShowFadesAndGrowsTheGroupWithTheDefaultEase) {
  auto* dialog = Open<YesNoDialog>(DialogId::GenericYesNo);
  // Nothing moves within the call.
  EXPECT_FLOAT_EQ(Group(*dialog).Alpha(), 0);
  RunFor(0.1f);
  // OutQuad: 1 - (1 - t)^2 of each duration's share.
  EXPECT_NEAR(Group(*dialog).Alpha(), 0.75f, 1e-3f);
  // After 0.1 seconds the fade is at t = 0.5, giving 1 - 0.25 = 0.75, while the scale is at t =
  // 0.4, giving 1 - 0.36 = 0.64.
  EXPECT_NEAR(Scale(*dialog), 0.64f, 1e-3f);
  // Seven more frames make 13, about 0.217 seconds: past the end of the fade but short of the end
  // of the scaling.
  RunFor(kFadeDuration - 0.1f + kFrame);
  EXPECT_FLOAT_EQ(Group(*dialog).Alpha(), 1);
  EXPECT_LT(Scale(*dialog), 1);
  Settle();
  EXPECT_FLOAT_EQ(Scale(*dialog), 1);
  EXPECT_TRUE(Group(*dialog).Interactable());
  EXPECT_TRUE(Group(*dialog).BlocksRaycasts());
}

TEST_F(DialogTest, HideTakesInputAwayThenShrinksAndHandsTheDialogBack) {
  auto* dialog = Open<YesNoDialog>(DialogId::GenericYesNo);
  Settle();
  Ref<GameObject> object(dialog->Owner());
  dialog->Hide();
  // Checked without stepping a frame, since input has to be off from the moment Hide returns;
  // otherwise a quick second tap could still answer.
  EXPECT_FALSE(Group(*dialog).Interactable());
  EXPECT_FALSE(Group(*dialog).BlocksRaycasts());
  EXPECT_TRUE(dialog->IsHiding());
  RunFor(kFadeDuration);
  // The fade is over but the scale is not, so the object must still exist. Handing it back has to
  // wait for the longer of the two animations.
  ASSERT_TRUE(object);
  EXPECT_GT(Scale(*dialog), 0);
  Settle();
  // Never preloaded, so handing it back destroys it.
  EXPECT_FALSE(object);
}

TEST_F(DialogTest, AShowDuringTheFadeOutKeepsTheDialog) {
  auto* dialog = Open<YesNoDialog>(DialogId::GenericYesNo);
  Settle();
  Ref<GameObject> object(dialog->Owner());
  dialog->Hide();
  RunFor(0.1f);
  dialog->Show();
  EXPECT_FALSE(dialog->IsHiding());
  // Runs well past the moment the interrupted hide would have ended. If Show did not cancel the
  // pending hand-back, the object would be gone by the next line.
  Settle();
  ASSERT_TRUE(object);
  EXPECT_FLOAT_EQ(Group(*dialog).Alpha(), 1);
  EXPECT_FLOAT_EQ(Scale(*dialog), 1);
  // The counter went from 1 to 0 at the hide and back to 1 at the second show.
  EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 1);
}

// ---------------------------------------------------------------- answers by real taps

struct Answer {
  // Held by the base class so that one table serves different dialogs. It stays empty when the
  // open fails, which the click test asserts on first.
  Ref<BaseModalDialog> dialog;
  std::string button; // under the dialog's root
};

struct ClickCase {
  const char* name;
  std::function<Answer(DialogManager&, std::vector<std::string>&)> open;
  std::vector<std::string> heard;
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

Answer OpenYesNo(DialogManager& manager, std::vector<std::string>& heard, const std::string& button) {
  YesNoDialog* dialog = nullptr;
  if (!manager.TryShowModalDialog(DialogId::GenericYesNo, dialog)) return {};
  dialog->SetContentText("Leave?");
  // Setting a yes callback adds to those already set, in spite of the name: a tap on Yes has to
  // produce both entries, in this order. The lambdas refer to the caller's vector, so it must
  // outlive the taps.
  dialog->SetYesCallback([&heard] { heard.push_back("yes 1"); });
  dialog->SetYesCallback([&heard] { heard.push_back("yes 2"); });
  dialog->SetNoCallback([&heard] { heard.push_back("no"); });
  return {dialog, "Group/Panel/" + button};
}

Answer OpenInput(DialogManager& manager, std::vector<std::string>& heard, const std::string& button) {
  InputDialog* dialog = nullptr;
  if (!manager.TryShowModalDialog(DialogId::GenericOk, dialog)) return {};
  dialog->SetInputText("Mira");
  // The handler receives the text of the field, so a tap on Ok yields "ok Mira". Closing with the
  // other button must not run it.
  dialog->onOk = [&heard](const std::string& text) { heard.push_back("ok " + text); };
  return {dialog, "Group/Panel/" + button};
}

class DialogClickTest : public DialogTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(DialogClickTest, AButtonRunsItsOwnAnswerOnceAndClosesTheDialog) {
  std::vector<std::string> heard;
  Answer answer = GetParam().open(*manager_, heard);
  ASSERT_TRUE(answer.dialog);
  Ref<GameObject> object(answer.dialog->Owner());
  Settle();
  EXPECT_THAT(heard, IsEmpty());

  // Two taps take four frames, far fewer than the 15 of the closing animation, so the dialog still
  // exists when the second one aims at its button.
  Tap(*answer.dialog, answer.button);
  EXPECT_THAT(heard, ElementsAreArray(GetParam().heard));
  EXPECT_EQ(BaseModalDialog::AdditionalSortOrder(), 0);
  // Input is off while it closes: a second tap does nothing.
  Tap(*answer.dialog, answer.button);
  EXPECT_THAT(heard, ElementsAreArray(GetParam().heard));
  Settle();
  EXPECT_FALSE(object);
}

// The expected list holds what a tap must add to heard. It is empty for InputClose, which still
// has to close the dialog.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogClickTest,
    ::testing::Values(
        ClickCase{"Yes", [](DialogManager& m, auto& h) { return OpenYesNo(m, h, "Yes"); }, {"yes 1", "yes 2"}},
        ClickCase{"No", [](DialogManager& m, auto& h) { return OpenYesNo(m, h, "No"); }, {"no"}},
        ClickCase{"Ok",
                  [](DialogManager& m, auto& h) {
                    NotificationOkDialog* dialog = nullptr;
                    if (!m.TryShowModalDialog(DialogId::GenericOk, dialog)) return Answer{};
                    dialog->SetContentText("Saved");
                    // No answer callback is set in this case, so the hide action serves as the
                    // witness that the button closes the dialog.
                    dialog->AddOnHideAction([&h] { h.push_back("hidden"); });
                    return Answer{dialog, "Group/Panel/Ok"};
                  },
                  {"hidden"}},
        ClickCase{"InputOk", [](DialogManager& m, auto& h) { return OpenInput(m, h, "Ok"); }, {"ok Mira"}},
        ClickCase{"InputClose", [](DialogManager& m, auto& h) { return OpenInput(m, h, "Close"); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, TextsGoToTheirLabels) {
  auto* dialog = Open<YesNoDialog>(DialogId::GenericYesNo);
  dialog->SetContentText("Buy the hat?");
  dialog->SetYesText("Buy");
  dialog->SetNoText("Later");
  auto text = [dialog](const char* path) {
    // The result of Find is used directly, so the paths have to match the object names in the
    // dialog's template.
    return dialog->GetTransform()->Find(path)->Owner()->GetComponent<ui::Text>()->GetText();
  };
  EXPECT_EQ(text("Group/Panel/Content"), "Buy the hat?");
  EXPECT_EQ(text("Group/Panel/Yes/Label"), "Buy");
  EXPECT_EQ(text("Group/Panel/No/Label"), "Later");
}

// ---------------------------------------------------------------- pooled dialogs

TEST_F(DialogTest, PoolDialogPreparesInstancesOnce) {
  const TemplateRef yesNo = Templates::Load("Templates/Dialogs/YesNoDialog");
  manager_->PoolDialog<YesNoDialog>(DialogId::GenericYesNo, 2);
  // Asks for three after two were prepared. The pool keeps its size of 2, so a repeated call
  // neither adds instances nor tops the pool up.
  manager_->PoolDialog<YesNoDialog>(DialogId::GenericYesNo, 3);
  EXPECT_EQ(PoolManager::Instance()->PoolSize(yesNo), 2u);
  EXPECT_EQ(PoolManager::Instance()->FreeCount(yesNo), 2u);
  EXPECT_EQ(spawns_, 0);

  LogCapture log;
  manager_->PoolDialog<YesNoDialog>(DialogId::Rate, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "No Modal Dialog Data with IdRate"));
}

TEST_F(DialogTest, APooledDialogComesBackFreshAfterItsHide) {
  const TemplateRef yesNo = Templates::Load("Templates/Dialogs/YesNoDialog");
  manager_->PoolDialog<YesNoDialog>(DialogId::GenericYesNo, 1);
  std::vector<std::string> heard;

  auto* first = Open<YesNoDialog>(DialogId::GenericYesNo);
  // Makes sure that the dialog came out of the pool; an instance made outside it would be
  // destroyed on hide, and the checks below would mean nothing.
  ASSERT_TRUE(PoolManager::Instance()->IsOut(*first->Owner()));
  first->SetYesCallback([&heard] { heard.push_back("old yes"); });
  first->SetNoCallback([&heard] { heard.push_back("old no"); });
  Settle();
  Tap(*first, "Group/Panel/No");
  Settle();
  EXPECT_THAT(heard, ElementsAre("old no"));
  // The pointer may still be used after the hide, because a pooled object is deactivated and kept
  // rather than destroyed.
  EXPECT_FALSE(first->Owner()->ActiveSelf());
  EXPECT_EQ(PoolManager::Instance()->FreeCount(yesNo), 1u);

  auto* again = Open<YesNoDialog>(DialogId::GenericYesNo);
  // The pool holds one instance, so the same object must return. Only then do the following checks
  // show that its state was reset.
  ASSERT_EQ(again, first);
  // Raised from the template's order, not from its last show.
  EXPECT_EQ(Order(*again), kTemplateOrder + 1);
  Settle();
  // The hide left input off; the new show turned it back on, without the old callbacks.
  Tap(*again, "Group/Panel/Yes");
  EXPECT_THAT(heard, ElementsAre("old no"));
  // With the old callbacks gone, the closing dialog is the proof that the tap reached the button.
  EXPECT_TRUE(again->IsHiding());
}

TEST_F(DialogTest, OnHideActionsRunOncePerClose) {
  manager_->PoolDialog<NotificationOkDialog>(DialogId::GenericOk, 1);
  int hides = 0;
  auto* dialog = Open<NotificationOkDialog>(DialogId::GenericOk);
  dialog->AddOnHideAction([&hides] { ++hides; });
  dialog->Hide();
  // Falls into the closing animation of the first Hide and must not run the action again.
  dialog->Hide();
  Settle();
  auto* again = Open<NotificationOkDialog>(DialogId::GenericOk);
  ASSERT_EQ(again, dialog);
  again->Hide();
  // One run in three calls to Hide: the repeat added nothing, and the action did not survive the
  // return to the pool. No frame is needed before this check, as actions run when a hide starts,
  // not when its animation ends.
  EXPECT_EQ(hides, 1);
}

} // namespace
