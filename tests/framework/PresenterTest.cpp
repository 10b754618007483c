/*
 * Checks how screen presenters, their views and their child presenters are initialized, shown,
 * hidden, executed, exited and destroyed, and in which order. Calls travel from a controller to
 * the scene presenter, on to each screen, and from there to the screen's views and children.
 * Views, screens and a localization double write into one shared journal, and most tests clear it,
 * make one call and compare the entries. The fixture registers the services before it creates the
 * scene objects. Later tests cover screens that build their views on first use and a component
 * that loads a view asynchronously.
 */
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/async/WorkScope.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/templates/Template.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "framework/EventBus.h"
#include "framework/ServiceLocator.h"
#include "framework/context/BaseContext.h"
#include "framework/controllers/BaseSceneController.h"
#include "framework/localization/ILocalizationService.h"
#include "framework/pool/IPoolService.h"
#include "framework/pool/InternalPoolService.h"
#include "framework/pool/PoolManager.h"
#include "framework/presenters/AsyncViewLoader.h"
#include "framework/presenters/BaseScenePresenter.h"
#include "framework/presenters/BaseView.h"
#include "framework/presenters/BaseViewPresenter.h"
#include "support/ProcessState.h"

namespace presentertest {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Ref;
using engine::Transform;
using engine::ui::Canvas;
using engine::ui::CanvasGroup;
using engine::ui::GraphicRaycaster;
using engine::ui::RectTransform;
using framework::AsyncLoadStatus;
using framework::AsyncViewLoader;
using framework::BaseContext;
using framework::BaseSceneController;
using framework::BaseScenePresenter;
using framework::BaseView;
using framework::BaseViewPresenter;
using framework::ServiceLocator;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr float kFrame = 1.0f / 60.0f;
using Journal = std::vector<std::string>;

// Records who listens to language changes, in the journal.
class FakeLocalization final : public framework::ILocalizationService {
public:
  // Keeps a reference, so the journal must outlive this object. It is the same journal the views
  // and screens write to, which puts registrations in order with their entries.
  explicit FakeLocalization(Journal& journal) : journal_(journal) {}
  framework::Language CurrentLanguage() const override { return framework::Language::English; }
  void Register(framework::ILocalizable& listener) override {
    journal_.push_back("register " + NameOf(listener));
    listeners.push_back(&listener);
  }
  void Unregister(framework::ILocalizable& listener) override {
    journal_.push_back("unregister " + NameOf(listener));
    // std::erase removes every entry equal to this pointer, so a listener that had registered
    // twice would be gone after one call.
    std::erase(listeners, &listener);
  }
  void SetLanguage(framework::Language) override {}
  bool SupportLanguage(framework::Language) const override { return true; }
  void ApplyCurrentLanguage() override {}
  // The prefix shows which call produced a text: "title" comes back as "text:title" here and as
  // "format:title" from the overload with arguments.
  std::string GetLocalizedString(std::string_view id) const override { return "text:" + std::string(id); }
  std::string GetLocalizedString(std::string_view id, const std::vector<framework::FormatArg>&) const override {
    return "format:" + std::string(id);
  }
  void ClearListeners() override { listeners.clear(); }
  std::vector<framework::Language> GetSystemLanguages() const override { return {}; }

  // Plain pointers that own nothing; tests use the list to see that no hidden screen is still
  // registered.
  std::vector<framework::ILocalizable*> listeners;

private:
  // Defined further down, after Screen, because its dynamic_cast needs the complete class.
  static std::string NameOf(framework::ILocalizable& listener);
  Journal& journal_;
};

class TestContext final : public BaseContext {};

class TestController final : public BaseSceneController<TestContext> {
public:
  void RequestAssets() override {}
};

class TestScenePresenter final : public BaseScenePresenter<TestController> {};

// Views journal their own show and hide.
class JournalView : public BaseView {
public:
  // Stays null until MakeView() or a late screen sets it; the checks below let a view without a
  // journal work as usual.
  Journal* journal = nullptr;
  void Show() override {
    // The base runs first and the entry follows whatever it did. The journal therefore records
    // calls, so a presenter that showed a view twice would show up as two entries.
    BaseView::Show();
    if (journal) journal->push_back("show " + Owner()->Name());
  }
  void Hide() override {
    BaseView::Hide();
    if (journal) journal->push_back("hide " + Owner()->Name());
  }
  using BaseView::GetCanvasGroup;
};
// Views are looked up by type, so the tests need several distinct classes even though they behave
// alike.
class HomeView final : public JournalView {};
class ShopView final : public JournalView {};
class ChildView final : public JournalView {};
class DeepView final : public JournalView {};
class CanvaslessView final : public BaseView {};

// A screen presenter whose views and children are chosen by the test.
class Screen : public BaseViewPresenter<> {
public:
  Screen(BaseScenePresenter<>& scenePresenter, engine::Transform* root, std::string name, Journal& journal)
      : BaseViewPresenter(scenePresenter, root), name(std::move(name)), journal_(journal) {}

  // Has to be set before the screen is handed to the scene presenter, since initializing runs the
  // hooks once. A screen that builds its views late runs this one at first use.
  std::function<void(Screen&)> addViews;
  std::function<void(Screen&)> addChildren;
  const std::string name;

  // Public ways into the base class, so that the lambdas above can add views and children from
  // outside it.
  template <class T> T* View(bool starting) { return AddView<T>(starting); }
  void Child(std::shared_ptr<BaseViewPresenter<>> child, bool starting) { AddChild(std::move(child), starting); }
  void Destroy() { DestroyPresenter(); }
  std::string Text(std::string_view id) const { return GetLocalizedString(id); }
  BaseContext* ContextRead() const { return Context(); }

protected:
  void AddViews() override {
    // Calling an empty std::function throws, and many tests leave one or both unset, so an unset
    // one means nothing to add.
    if (addViews) addViews(*this);
  }
  void AddChildren() override {
    if (addChildren) addChildren(*this);
  }
  void OnShow() override { journal_.push_back(name + ".OnShow"); }
  void OnHide() override { journal_.push_back(name + ".OnHide"); }
  void OnExecute() override { journal_.push_back(name + ".OnExecute"); }
  void OnExit() override { journal_.push_back(name + ".OnExit"); }

private:
  Journal& journal_;
};
// The scene presenter holds one presenter per type, so screens that live side by side must be of
// different classes.
class HomeScreen final : public Screen {
public:
  using Screen::Screen;
};
class ShopScreen final : public Screen {
public:
  using Screen::Screen;
};
class ChildScreen final : public Screen {
public:
  using Screen::Screen;
};
class OtherChildScreen final : public Screen {
public:
  using Screen::Screen;
};
class DeepScreen final : public Screen {
public:
  using Screen::Screen;
};

std::string FakeLocalization::NameOf(framework::ILocalizable& listener) {
  // The pointer form of dynamic_cast gives null for a listener that is not a Screen, which is then
  // journaled as "?".
  auto* screen = dynamic_cast<Screen*>(&listener);
  return screen ? screen->name : "?";
}

class PresenterTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Both services are registered before any scene object exists, so they are in place whenever a
    // component or presenter asks for them.
    ServiceLocator::Register<framework::IPoolService>(std::make_shared<framework::InternalPoolService>());
    localization_ = std::make_shared<FakeLocalization>(journal_);
    ServiceLocator::Register<framework::ILocalizationService>(localization_);

    context_ = engine::CreateGameObject("Context")->AddComponent<TestContext>();
    GameObject* root = engine::CreateGameObject("ScenePresenter");
    root->AddComponent<Canvas>(); // with its RectTransform
    controller_ = root->AddComponent<TestController>();
    scenePresenter_ = root->AddComponent<TestScenePresenter>();
    // The controller is given its scene presenter first, then the context, and only then enters.
    // Tests that call Execute() or Exit() on it start from this entered state.
    controller_->SetScenePresenter(scenePresenter_);
    controller_->Initialize(*context_);
    controller_->Enter();
  }
  void Frame() { engine_.Step(kFrame); }

  // An object under `parent` holding a canvas, a raycaster and the view T.
  template <class T> T* MakeView(const std::string& name, Transform* parent, bool withCanvas = true) {
    // The canvas and raycaster go on before the view, so the view finds them on its own object.
    // Passing false gives the bare object needed to test a missing canvas.
    GameObject* object = engine::CreateGameObject(name, parent);
    if (withCanvas) {
      object->AddComponent<Canvas>();
      object->AddComponent<GraphicRaycaster>();
    }
    T* view = object->AddComponent<T>();
    // Must be decided at compile time: CanvaslessView has no `journal` member, and with a plain if
    // the assignment would not compile for it.
    if constexpr (std::is_base_of_v<JournalView, T>) view->journal = &journal_;
    return view;
  }
  Transform* MakeRoot(const std::string& name) {
    return engine::CreateGameObject(name, scenePresenter_->GetTransform())->GetTransform();
  }
  template <class T> std::shared_ptr<T> MakeScreen(const std::string& name, Transform* root) {
    // Only constructs the screen. Nothing is initialized until it goes to AddViewPresenter() or is
    // added as a child.
    return std::make_shared<T>(*scenePresenter_, root, name, journal_);
  }

  engine::Engine engine_;
  Journal journal_;
  std::shared_ptr<FakeLocalization> localization_;
  // These three point to components owned by their game objects; the fixture never deletes them.
  TestContext* context_ = nullptr;
  TestController* controller_ = nullptr;
  TestScenePresenter* scenePresenter_ = nullptr;
  // Declared last and therefore destroyed first, while the engine, the journal and the
  // localization double still exist.
  testsupport::ProcessState state_;
};

// A home screen with a starting and a non-starting view, a starting and a non-starting
// child, each child with its own view, and a grandchild under the starting child.
struct Tree {
  std::shared_ptr<HomeScreen> home;
  std::shared_ptr<ChildScreen> child;
  std::shared_ptr<OtherChildScreen> otherChild;
  std::shared_ptr<DeepScreen> deep;
  HomeView* homeView = nullptr;
  ShopView* shopView = nullptr;
  ChildView* childView = nullptr;
  // Actually holds a HomeView, the same type as the home screen's own view. A lookup that includes
  // children thus has two candidates, which makes its order testable.
  JournalView* otherChildView = nullptr;
  DeepView* deepView = nullptr;
};

class PresenterTreeTest : public PresenterTest {
protected:
  void SetUp() override {
    // The base fixture has to run first: MakeRoot() and MakeScreen() use the scene presenter it
    // creates.
    PresenterTest::SetUp();
    Transform* homeRoot = MakeRoot("Home");
    t_.homeView = MakeView<HomeView>("HomeView", homeRoot);
    t_.shopView = MakeView<ShopView>("ShopView", homeRoot);
    // Each screen gets a root of its own beside the others, not below them. Views are searched for
    // below a screen's root, so no screen can pick up another one's view.
    Transform* childRoot = MakeRoot("Child");
    t_.childView = MakeView<ChildView>("ChildView", childRoot);
    Transform* otherRoot = MakeRoot("Other");
    t_.otherChildView = MakeView<HomeView>("OtherChildView", otherRoot);
    Transform* deepRoot = MakeRoot("Deep");
    t_.deepView = MakeView<DeepView>("DeepView", deepRoot);

    t_.home = MakeScreen<HomeScreen>("home", homeRoot);
    t_.child = MakeScreen<ChildScreen>("child", childRoot);
    t_.otherChild = MakeScreen<OtherChildScreen>("other", otherRoot);
    t_.deep = MakeScreen<DeepScreen>("deep", deepRoot);
    // The flag says whether a view or child is shown along with its screen. The home screen has
    // one of each kind, so every cascade can be checked against something it should leave out.
    t_.home->addViews = [](Screen& s) {
      s.View<HomeView>(true);
      s.View<ShopView>(false);
    };
    t_.home->addChildren = [this](Screen& s) {
      s.Child(t_.child, true);
      s.Child(t_.otherChild, false);
    };
    t_.child->addViews = [](Screen& s) { s.View<ChildView>(true); };
    t_.child->addChildren = [this](Screen& s) { s.Child(t_.deep, true); };
    t_.otherChild->addViews = [](Screen& s) { s.View<HomeView>(true); };
    t_.deep->addViews = [](Screen& s) { s.View<DeepView>(true); };
    // Initializes the whole tree, not just the home screen: adding its children initializes them
    // and, through them, the grandchild.
    scenePresenter_->AddViewPresenter(t_.home);
    // Drops the entries written while the views were hidden during initialization, so each test
    // starts with an empty journal.
    journal_.clear();
  }

  Tree t_;
};

// ---------------------------------------------------------------- initialize

TEST_F(PresenterTreeTest, InitializeAddsViewsHidesThemAllAndInitializesChildrenDepthFirst) {
  for (Screen* s : std::initializer_list<Screen*>{t_.home.get(), t_.child.get(), t_.otherChild.get(), t_.deep.get()}) {
    EXPECT_TRUE(s->Initialized()) << s->name;
    EXPECT_FALSE(s->IsShowing()) << s->name;
  }
  for (BaseView* v :
       std::initializer_list<BaseView*>{t_.homeView, t_.shopView, t_.childView, t_.otherChildView, t_.deepView}) {
    EXPECT_TRUE(v->Initialized()) << v->Owner()->Name();
    EXPECT_FALSE(v->IsShowing()) << v->Owner()->Name();
    EXPECT_FALSE(v->Owner()->ActiveSelf()) << v->Owner()->Name();
  }
  // Each view knows the screen that added it, also when that screen is a child of another.
  EXPECT_EQ(t_.homeView->ViewPresenter(), t_.home.get());
  EXPECT_EQ(t_.childView->ViewPresenter(), t_.child.get());
  EXPECT_EQ(t_.child->Parent(), t_.home.get());
  EXPECT_TRUE(t_.child->IsChildPresenter());
  // A top-level screen is its own parent, so Parent() cannot be tested against null to find the
  // top; IsChildPresenter() tells the two apart.
  EXPECT_EQ(t_.home->Parent(), t_.home.get());
  EXPECT_FALSE(t_.home->IsChildPresenter());
  EXPECT_EQ(t_.home->ContextRead(), context_);

  // A second run changes nothing.
  t_.home->Inititalize();
  EXPECT_THAT(journal_, IsEmpty());
  // Two and not four: the second run did not add the children again.
  EXPECT_EQ(t_.home->Children().size(), 2u);
}

// ---------------------------------------------------------------- show and hide

TEST_F(PresenterTreeTest, ShowCascadesThroughStartingViewsHookListenersAndStartingChildren) {
  // Detached from the handle that Subscribe() returns, the listener keeps running although that
  // handle is dropped on this line.
  t_.home->OnShowing.Subscribe([this] { journal_.push_back("home.OnShowing"); }).Detach();
  t_.child->OnShowing.Subscribe([this] { journal_.push_back("child.OnShowing"); }).Detach();
  t_.home->Show();
  // Each screen shows its views, calls its hook, notifies listeners and then descends into its
  // starting children. It registers for language changes only after they return, so the
  // registrations run from the inside out: deep, child, home.
  EXPECT_THAT(journal_, ElementsAre("show HomeView", "home.OnShow", "home.OnShowing", "show ChildView", "child.OnShow",
                                    "child.OnShowing", "show DeepView", "deep.OnShow", "register deep",
                                    "register child", "register home"));
  EXPECT_TRUE(t_.homeView->IsShowing());
  EXPECT_TRUE(t_.homeView->Owner()->ActiveSelf());
  // What is not starting stays hidden.
  EXPECT_FALSE(t_.shopView->IsShowing());
  EXPECT_FALSE(t_.shopView->Owner()->ActiveSelf());
  EXPECT_FALSE(t_.otherChild->IsShowing());
  EXPECT_FALSE(t_.otherChildView->IsShowing());

  journal_.clear();
  t_.home->Show();
  EXPECT_THAT(journal_, IsEmpty()) << "showing twice runs nothing again";
}

TEST_F(PresenterTreeTest, HideReachesEveryViewAndChildStartingOrNot) {
  t_.home->Show();
  // Neither this view nor the other child is a starting one, so both have to be shown by hand
  // before Hide() can be seen to reach them.
  t_.shopView->Show();
  t_.otherChild->Show();
  t_.home->OnHiding.Subscribe([this] { journal_.push_back("home.OnHiding"); }).Detach();
  journal_.clear();

  t_.home->Hide();
  // A screen hides its views and notifies OnHiding before its children, but calls OnHide and
  // unregisters after them. The home screen's entries therefore enclose those of the whole tree.
  EXPECT_THAT(journal_,
              ElementsAre("hide HomeView", "hide ShopView", "home.OnHiding",
                          // the starting child, with its own cascade
                          "hide ChildView", "hide DeepView", "deep.OnHide", "unregister deep", "child.OnHide",
                          "unregister child",
                          // the other child, shown directly
                          "hide OtherChildView", "other.OnHide", "unregister other", "home.OnHide", "unregister home"));
  for (Screen* s : std::initializer_list<Screen*>{t_.home.get(), t_.child.get(), t_.otherChild.get(), t_.deep.get()})
    EXPECT_FALSE(s->IsShowing()) << s->name;
  EXPECT_THAT(localization_->listeners, IsEmpty());

  journal_.clear();
  t_.home->Hide();
  EXPECT_THAT(journal_, IsEmpty()) << "hiding a hidden presenter does nothing";
}

TEST_F(PresenterTreeTest, ExecuteRunsOnlyWhileShowingAndOnlyReachesShowingChildren) {
  t_.home->Execute();
  // Shows the child while its parent stays hidden, a state that the cascade from the home screen
  // would not produce.
  t_.child->Show();
  journal_.clear();
  t_.home->Execute();
  EXPECT_THAT(journal_, IsEmpty()) << "a hidden presenter does not reach its showing child";

  t_.home->Show();
  journal_.clear();
  t_.home->Execute();
  // Parents come before children here. The other child is missing because showing the home screen
  // did not show it.
  EXPECT_THAT(journal_, ElementsAre("home.OnExecute", "child.OnExecute", "deep.OnExecute"));
}

TEST_F(PresenterTreeTest, ExitGoesChildrenFirstAndDoesNotHide) {
  t_.home->Show();
  t_.child->OnExiting.Subscribe([this] { journal_.push_back("child.OnExiting"); }).Detach();
  t_.home->OnExiting.Subscribe([this] { journal_.push_back("home.OnExiting"); }).Detach();
  journal_.clear();
  t_.home->Exit();
  // Children exit before their parent, the reverse of Execute(), and within a screen the hook
  // comes before the listeners. The other child was never shown and exits all the same, so Exit()
  // does not depend on what is showing.
  EXPECT_THAT(journal_, ElementsAre("deep.OnExit", "child.OnExit", "child.OnExiting", "other.OnExit", "home.OnExit",
                                    "home.OnExiting"));
  EXPECT_TRUE(t_.home->IsShowing());
}

// ---------------------------------------------------------------- lookups

TEST_F(PresenterTreeTest, GetViewLooksAtDirectChildrenOnlyWhenAsked) {
  // With the flag set, the lookup goes exactly one level down: the child's view is found, the
  // grandchild's is not. The screen's own views come before those of its children.
  struct Case {
    const char* name;
    std::function<BaseView*()> lookup;
    BaseView* expected;
  };
  const std::vector<Case> cases = {
      {"own view", [&] { return t_.home->GetView<ShopView>(); }, t_.shopView},
      {"child's view, not asked", [&] { return t_.home->GetView<ChildView>(); }, nullptr},
      {"child's view", [&] { return t_.home->GetView<ChildView>(true); }, t_.childView},
      {"grandchild's view", [&] { return t_.home->GetView<DeepView>(true); }, nullptr},
      // the other child holds a HomeView too; the home screen's own comes first
      {"own before a child's", [&] { return t_.home->GetView<HomeView>(true); }, t_.homeView},
  };
  for (const Case& c : cases) {
    // One capture per case, because a hit must log nothing while a miss must log an error besides
    // returning null.
    LogCapture log;
    EXPECT_EQ(c.lookup(), c.expected) << c.name;
    if (c.expected) {
      EXPECT_THAT(log.Lines(), IsEmpty()) << c.name;
    } else {
      EXPECT_TRUE(log.Contains(LogLevel::Error, "View does not exist ")) << c.name;
    }
  }
  // HasView() considers the screen's own views alone and has found one without any child being
  // asked.
  EXPECT_TRUE(t_.home->HasView<HomeView>());
  EXPECT_FALSE(t_.home->HasView<ChildView>());
}

TEST_F(PresenterTreeTest, TryGetChildMatchesTheExactType) {
  std::shared_ptr<OtherChildScreen> other;
  EXPECT_TRUE(t_.home->TryGetChild(other));
  EXPECT_EQ(other, t_.otherChild);

  LogCapture log;
  // Starts out non-null on purpose: the check below shows that a failed lookup clears the variable
  // and does not leave the old pointer in it.
  std::shared_ptr<DeepScreen> deep = t_.deep;
  EXPECT_FALSE(t_.home->TryGetChild(deep)) << "a grandchild is no child";
  EXPECT_EQ(deep, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Child does not exist DeepScreen"));
}

TEST_F(PresenterTest, AddViewRefusesARepeatAndLogsAMissingView) {
  Transform* root = MakeRoot("Root");
  // Found below the root at any depth, inactive objects included.
  Transform* deeper = engine::CreateGameObject("Panel", root)->GetTransform();
  deeper->Owner()->SetActive(false);
  HomeView* view = MakeView<HomeView>("Home", deeper);
  auto screen = MakeScreen<HomeScreen>("home", root);

  HomeView* first = nullptr;
  HomeView* repeat = nullptr;
  ShopView* missing = nullptr;
  // Runs inside AddViewPresenter() below, so the three results are filled in when that call
  // returns.
  screen->addViews = [&](Screen& s) {
    first = s.View<HomeView>(true);
    LogCapture log;
    // A repeat is logged but still returns the view that was added before, while a type with no
    // view below the root returns null.
    repeat = s.View<HomeView>(true);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Duppicated view HomeView"));
    log.Clear();
    missing = s.View<ShopView>(true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "View does not exist ShopView"));
  };
  scenePresenter_->AddViewPresenter(screen);
  EXPECT_EQ(first, view);
  EXPECT_EQ(repeat, view);
  EXPECT_EQ(missing, nullptr);

  journal_.clear();
  screen->Show();
  EXPECT_THAT(journal_, ElementsAre("show Home", "home.OnShow", "register home")) << "the repeat shows once";
}

// ---------------------------------------------------------------- views

TEST_F(PresenterTest, AViewSwitchesCanvasGroupRaycastersAndObjectTogether) {
  Transform* root = MakeRoot("Root");
  HomeView* view = MakeView<HomeView>("Home", root);
  GameObject* button = engine::CreateGameObject("Button", view->GetTransform());
  // Sits on a child object that is inactive while the view is initialized. The view must collect
  // such raycasters as well, or this one would stay enabled after Hide().
  auto* nested = button->AddComponent<GraphicRaycaster>();
  button->SetActive(false);
  view->Initialize();
  button->SetActive(true);
  auto* own = view->GetComponent<GraphicRaycaster>();
  int showings = 0;
  view->OnShowing.Subscribe([&] { ++showings; }).Detach();

  // One snapshot of everything a view switches. `raycasters` is true only if the view's own
  // raycaster and the nested one are both enabled.
  struct State {
    bool canvas, interactable, blocks, raycasters, active;
    float alpha;
  };
  auto read = [&] {
    CanvasGroup* group = view->GetCanvasGroup();
    return State{view->GetComponent<Canvas>()->Enabled(), group->Interactable(),       group->BlocksRaycasts(),
                 own->Enabled() && nested->Enabled(),     view->Owner()->ActiveSelf(), group->Alpha()};
  };
  view->Hide();
  State hidden = read();
  // Fails if even one part is still on, just as the check after Show() fails if even one is off.
  EXPECT_FALSE(hidden.canvas || hidden.interactable || hidden.blocks || hidden.raycasters || hidden.active);
  EXPECT_FLOAT_EQ(hidden.alpha, 0);
  EXPECT_FALSE(view->IsShowing());

  view->Show();
  State shown = read();
  EXPECT_TRUE(shown.canvas && shown.interactable && shown.blocks && shown.raycasters && shown.active);
  EXPECT_FLOAT_EQ(shown.alpha, 1);
  EXPECT_TRUE(view->IsShowing());
  EXPECT_EQ(showings, 1);
  EXPECT_EQ(view->Owner()->GetComponents<CanvasGroup>().size(), 1u) << "one group, added on first use";

  // A raycaster destroyed meanwhile is skipped.
  engine::DestroyImmediate(nested);
  view->Hide();
  view->Show();
  EXPECT_TRUE(own->Enabled());
}

TEST_F(PresenterTest, AViewWithoutACanvasLogsOnceAndThenIgnoresShowAndHide) {
  Transform* root = MakeRoot("Root");
  // The last argument leaves out canvas and raycaster, so the view has nothing to switch.
  auto* view = MakeView<CanvaslessView>("Bare", root, false);
  int showings = 0;
  view->OnShowing.Subscribe([&] { ++showings; }).Detach();
  LogCapture log;
  view->Initialize();
  // The second call must not repeat the error, hence the count of one below.
  view->Initialize();
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Canvas not found on view CanvaslessView"));

  // Both directions are tried from the state that would reveal a change: Hide() on an active
  // object, then Show() on an inactive one. Neither touches the object, notifies a listener or
  // adds a canvas group.
  view->Hide();
  EXPECT_TRUE(view->Owner()->ActiveSelf());
  view->Owner()->SetActive(false);
  view->Show();
  EXPECT_FALSE(view->Owner()->ActiveSelf());
  EXPECT_EQ(showings, 0);
  EXPECT_EQ(view->GetComponent<CanvasGroup>(), nullptr);
  EXPECT_FALSE(view->IsShowing());
}

TEST_F(PresenterTest, AViewIsDisposedWhenItsComponentIsDestroyed) {
  struct Watch final : BaseView {
    bool* flag = nullptr;
    void Dispose() override { *flag = true; }
  };
  bool disposed = false;
  GameObject* object = engine::CreateGameObject("View", MakeRoot("Root"));
  // Has to be set before the object goes away, because Dispose() writes through the pointer
  // without checking it.
  object->AddComponent<Watch>()->flag = &disposed;
  engine::Destroy(object);
  EXPECT_FALSE(disposed) << "destroys wait for the end of the frame";
  Frame();
  EXPECT_TRUE(disposed);
}

// ---------------------------------------------------------------- scene presenter

TEST_F(PresenterTest, ASecondPresenterOfTheSameTypeIsRefusedAndTheFirstStays) {
  auto first = MakeScreen<HomeScreen>("first", MakeRoot("A"));
  auto second = MakeScreen<HomeScreen>("second", MakeRoot("B"));
  scenePresenter_->AddViewPresenter(first);
  LogCapture log;
  // Refused because of its type, whatever its name or root. It is not even initialized, so none of
  // its hooks run.
  scenePresenter_->AddViewPresenter(second);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Duplicate adding view presenter presentertest::HomeScreen"));
  EXPECT_FALSE(second->Initialized());
  EXPECT_EQ(scenePresenter_->GetViewPresenter<HomeScreen>(), first);
  EXPECT_EQ(scenePresenter_->Presenters().size(), 1u);

  // Taking the refused one out leaves the held one in place.
  scenePresenter_->RemoveViewPresenter(*second);
  EXPECT_EQ(scenePresenter_->GetViewPresenter<HomeScreen>(), first);
  scenePresenter_->RemoveViewPresenter(*first);
  EXPECT_FALSE(scenePresenter_->HasViewPresenter<HomeScreen>());
  EXPECT_THAT(scenePresenter_->Presenters(), IsEmpty());
}

TEST_F(PresenterTest, AMissingPresenterIsLoggedWithItsFullName) {
  LogCapture log;
  EXPECT_EQ(scenePresenter_->GetViewPresenter<ShopScreen>(), nullptr);
  // Here the type is given with its namespace, unlike the errors about views, which use the short
  // name.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "View presenter type not found presentertest::ShopScreen"));
  EXPECT_FALSE(scenePresenter_->HasViewPresenter<ShopScreen>());
}

TEST_F(PresenterTest, TheScenePresenterPassesCallsDownInOrderAndExitHidesOnlyShowingScreens) {
  auto home = MakeScreen<HomeScreen>("home", MakeRoot("A"));
  auto shop = MakeScreen<ShopScreen>("shop", MakeRoot("B"));
  scenePresenter_->AddViewPresenter(home);
  scenePresenter_->AddViewPresenter(shop);
  shop->Show();
  journal_.clear();

  // Only the shown shop screen executes; the hidden home screen is passed over.
  controller_->Execute();
  EXPECT_THAT(journal_, ElementsAre("shop.OnExecute"));
  journal_.clear();

  controller_->Exit(false);
  // Every screen exits, in the order they were added, but only the one that is showing is hidden
  // first. The hidden home screen gets no OnHide entry.
  EXPECT_THAT(journal_, ElementsAre("home.OnExit", "shop.OnHide", "unregister shop", "shop.OnExit"));
}

TEST_F(PresenterTest, AddViewDynamicPutsThePooledViewFirstAndStretchesIt) {
  // Is the first child until the dynamic view arrives, so its move from index 0 to 1 shows that
  // the new view went in front.
  GameObject* existing = engine::CreateGameObject("Existing", scenePresenter_->GetTransform());
  // Size, offset and scale are set to values that would show if they survived; placing the view
  // has to override all three.
  const engine::TemplateRef prefab = engine::Template::FromBuilder("Popup", [](GameObject& root) {
    auto* rect = root.AddComponent<RectTransform>();
    rect->SetSizeDelta({40, 30});
    rect->SetAnchoredPosition({100, -50});
    root.GetTransform()->SetLocalScale({2, 2, 2});
  });
  RectTransform* rect = scenePresenter_->AddViewDynamic(prefab);
  ASSERT_NE(rect, nullptr);
  Transform* placed = rect->GetTransform();
  EXPECT_EQ(placed->Parent(), scenePresenter_->GetTransform());
  EXPECT_EQ(placed->GetSiblingIndex(), 0);
  EXPECT_EQ(existing->GetTransform()->GetSiblingIndex(), 1);
  EXPECT_EQ(placed->LocalScale(), engine::Vec3::One());

  // Comparing the four world corners covers anchors, offsets and size together: they coincide only
  // if the view fills its parent. The tolerance allows for float rounding.
  const auto parentCorners = scenePresenter_->GetComponent<RectTransform>()->GetWorldCorners();
  const auto corners = rect->GetWorldCorners();
  for (std::size_t i = 0; i < corners.size(); ++i) {
    EXPECT_NEAR(corners[i].x, parentCorners[i].x, 1e-3f) << i;
    EXPECT_NEAR(corners[i].y, parentCorners[i].y, 1e-3f) << i;
  }
  EXPECT_EQ(rect->Pivot(), (engine::Vec2{0.5f, 0.5f}));
}

TEST_F(PresenterTest, DestroyPresenterLeavesTheSceneHidesExitsAndReturnsItsViews) {
  Transform* root = MakeRoot("Root");
  // A Ref turns false once its object is destroyed, so it can still be asked after the screen and
  // its view are gone.
  Ref<GameObject> viewObject = MakeView<HomeView>("Home", root)->Owner();
  auto screen = MakeScreen<HomeScreen>("home", root);
  screen->addViews = [](Screen& s) { s.View<HomeView>(true); };
  scenePresenter_->AddViewPresenter(screen);
  screen->Show();
  journal_.clear();
  std::weak_ptr<HomeScreen> watch = screen;
  screen.reset(); // the scene presenter holds the last reference

  scenePresenter_->GetViewPresenter<HomeScreen>()->Destroy();
  // Destroying a shown screen hides it completely before it exits, so it is no longer registered
  // for language changes when it is released.
  EXPECT_THAT(journal_, ElementsAre("hide Home", "home.OnHide", "unregister home", "home.OnExit"));
  EXPECT_FALSE(scenePresenter_->HasViewPresenter<HomeScreen>());
  EXPECT_TRUE(watch.expired());
  // The view's object is destroyed at the end of the frame, so the Ref is tested only after one
  // step.
  Frame();
  EXPECT_FALSE(viewObject) << "a view no pool handed out is destroyed";
}

TEST_F(PresenterTest, TextsComeFromTheLocalizationService) {
  auto screen = MakeScreen<HomeScreen>("home", MakeRoot("Root"));
  // Works on a screen that was never handed to the scene presenter, so reading a text does not
  // need initialization.
  EXPECT_EQ(screen->Text("title"), "text:title");
  // The same screen has just used the real service. After this it must not go on using what it
  // found earlier.
  ServiceLocator::Clear();
  EXPECT_EQ(screen->Text("title"), "") << "no service: the null service's empty text";
}

// ---------------------------------------------------------------- views built on first use

// A screen that makes its view object under the scene presenter on first use, as the
// game's screens instantiate their templates.
template <class TView> class LateScreen final : public Screen {
public:
  LateScreen(BaseScenePresenter<>& scenePresenter, engine::Transform* root, std::string name, Journal& journal,
             bool late)
      : Screen(scenePresenter, root, std::move(name), journal), journal_(journal) {
    // Chosen in the constructor, before the screen can be initialized, because initializing would
    // otherwise build the views straight away.
    if (late) BuildViewsOnFirstUse();
    // Capturing `this` is fine for lifetime, since the function is a member of the very screen it
    // points to.
    addViews = [this](Screen& s) {
      journal_.push_back(s.name + ".AddViews");
      // Remembers which work scope was current while the views were being built, for the scope
      // test to compare.
      builtIn = engine::ScopeRef::Current();
      // The object and its view component must exist before View() is called at the end, since
      // that call searches for the view and does not create it.
      GameObject* object = engine::CreateGameObject(s.name + "View", GetTransform());
      object->AddComponent<Canvas>();
      object->AddComponent<TView>()->journal = &journal_;
      s.View<TView>(true);
    };
  }
  void Ensure() const { EnsureViews(); }
  engine::ScopeRef builtIn;

protected:
  void OnInitialize() override { journal_.push_back(name + ".OnInitialize"); }

private:
  // A second reference to the same journal, needed because the one in Screen is private.
  Journal& journal_;
};

class LateViewsTest : public PresenterTest {
protected:
  // All screens share the scene presenter's transform as their root, so their views become
  // siblings and Order() can compare their places.
  template <class TView> std::shared_ptr<LateScreen<TView>> Add(const std::string& name, bool late = true) {
    auto screen =
        std::make_shared<LateScreen<TView>>(*scenePresenter_, scenePresenter_->GetTransform(), name, journal_, late);
    scenePresenter_->AddViewPresenter(screen);
    return screen;
  }
  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    Transform* root = scenePresenter_->GetTransform();
    for (std::size_t i = 0; i < root->ChildCount(); ++i)
      names.push_back(root->GetChild(i)->Owner()->Name());
    return names;
  }
};

TEST_F(LateViewsTest, ViewsWaitForTheFirstShowWhileTheRestOfInitializeKeepsItsTime) {
  auto late = Add<HomeView>("late");
  auto eager = Add<ShopView>("eager", false);
  // The late screen runs OnInitialize on time but has no AddViews entry before it. The eager one
  // builds and hides its view first and then runs the same hook.
  EXPECT_THAT(journal_, ElementsAre("late.OnInitialize", "eager.AddViews", "hide eagerView", "eager.OnInitialize"));
  EXPECT_TRUE(late->Initialized());
  EXPECT_FALSE(late->ViewsBuilt());
  EXPECT_TRUE(eager->ViewsBuilt());
  EXPECT_THAT(Order(), ElementsAre("eagerView"));

  journal_.clear();
  late->Show();
  // The first Show() builds the view, hides it as initializing would have done, and then carries
  // on with the normal order.
  EXPECT_THAT(journal_, ElementsAre("late.AddViews", "hide lateView", "show lateView", "late.OnShow", "register late"));
  EXPECT_TRUE(late->ViewsBuilt());

  journal_.clear();
  late->Hide();
  late->Show();
  EXPECT_THAT(journal_, ElementsAre("hide lateView", "late.OnHide", "unregister late", "show lateView", "late.OnShow",
                                    "register late"))
      << "built once";
}

TEST_F(LateViewsTest, AskingForAViewBuildsThemAndAnUnusedScreenNeverDoes) {
  auto asked = Add<HomeView>("asked");
  auto checked = Add<ShopView>("checked");
  auto unused = Add<ChildView>("unused");
  // Asking is enough to build: GetView(), HasView() and EnsureViews() each do so without showing
  // the screen.
  ASSERT_NE(asked->GetView<HomeView>(), nullptr);
  EXPECT_FALSE(asked->GetView<HomeView>()->IsShowing()) << "built hidden";
  EXPECT_TRUE(checked->HasView<ShopView>());
  unused->Ensure();
  EXPECT_TRUE(unused->ViewsBuilt());

  auto destroyed = Add<DeepView>("destroyed");
  journal_.clear();
  // Destroyed before its views were ever needed. Neither the destruction nor the Show() after it
  // may build them, so no "destroyedView" appears in the order below.
  destroyed->Destroy();
  destroyed->Show();
  EXPECT_THAT(journal_, Not(Contains("destroyed.AddViews")));
  EXPECT_THAT(Order(), ElementsAre("askedView", "checkedView", "unusedView"));
}

TEST_F(LateViewsTest, ViewsAreBuiltInTheScopeInitializeRanIn) {
  engine::WorkScope sceneScope("scene");
  std::shared_ptr<LateScreen<HomeView>> late;
  // The screen is initialized with the scene scope as the current one, and first shown inside the
  // level scope.
  sceneScope.Run([&] { late = Add<HomeView>("late"); });
  engine::WorkScope levelScope("level");
  levelScope.Run([&] { late->Show(); });
  // Comparing the scopes' states tells whether both refs mean the same scope. The views belong to
  // the scope of the screen's initialization, not to the one that happened to be current at first
  // use.
  EXPECT_EQ(late->builtIn.State(), sceneScope.Ref().State());
}

// Built in any order, the views sit where building them at once would have put them:
// behind what was there at their screen's Inititalize, in the order the screens were added,
// and before what came later.
class LateViewsOrderTest : public LateViewsTest, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(LateViewsOrderTest, ViewsTakeThePlaceTheyWouldHaveHadAtInitialize) {
  Transform* root = scenePresenter_->GetTransform();
  engine::CreateGameObject("first", root);
  auto a = Add<HomeView>("a");
  auto b = Add<ShopView>("b");
  auto c = Add<ChildView>("c");
  // Builds its view at once, so that view already stands in the root when the late ones arrive and
  // must still end up behind them.
  Add<DeepView>("eager", false);
  // As a dynamic view goes in front of the others.
  engine::CreateGameObject("dynamic", root)->GetTransform()->SetAsFirstSibling();
  // The parameter lists indices into this table. With {2, 0, 1} the screens are shown as c, a, b:
  // cView goes between "first" and "eagerView", aView then in front of cView, and bView between
  // those two.
  const std::vector<std::function<void()>> show = {[&] { a->Show(); }, [&] { b->Show(); }, [&] { c->Show(); }};
  for (int i : GetParam())
    show[static_cast<std::size_t>(i)]();
  EXPECT_THAT(Order(), ElementsAre("dynamic", "first", "aView", "bView", "cView", "eagerView"));
}

// All 3 * 2 * 1 = 6 orders of the three late screens; each must give the same final order.
INSTANTIATE_TEST_SUITE_P(EveryBuildOrder, LateViewsOrderTest,
                         ::testing::Values(std::vector<int>{0, 1, 2}, std::vector<int>{0, 2, 1},
                                           std::vector<int>{1, 0, 2}, std::vector<int>{1, 2, 0},
                                           std::vector<int>{2, 0, 1}, std::vector<int>{2, 1, 0}));

// Into an empty root the views go first, yet behind a dynamic view added after them,
// which goes in front of every screen.
TEST_F(LateViewsTest, AScreenAddedToAnEmptyRootGoesFirstBehindLaterDynamicViews) {
  // Added while the root has no children, so there is no earlier sibling whose place the view
  // could follow.
  auto late = Add<HomeView>("late");
  Add<ShopView>("eager", false);
  const engine::TemplateRef popup =
      engine::Template::FromBuilder("Popup", [](GameObject& root) { root.AddComponent<RectTransform>(); });
  ASSERT_NE(scenePresenter_->AddViewDynamic(popup), nullptr);
  // Shown last, the view still goes in front of "eagerView", which was built before it, but not in
  // front of the popup.
  late->Show();
  EXPECT_THAT(Order(), ElementsAre("Popup", "lateView", "eagerView"));
}

// ---------------------------------------------------------------- async view loader

class AsyncViewLoaderTest : public PresenterTest {
protected:
  AsyncViewLoader* MakeLoader(const std::string& address) {
    GameObject* object = engine::CreateGameObject("Slot", scenePresenter_->GetTransform());
    auto* rect = object->AddComponent<RectTransform>();
    // Larger than the 10 by 10 panel loaded below, so a panel that was not stretched would have
    // visibly different corners.
    rect->SetSizeDelta({300, 200});
    auto* loader = object->AddComponent<AsyncViewLoader>();
    loader->viewAssetReference = address;
    // Notes each report instead of checking it, so a test can also prove that there was none or
    // exactly one. The Ref stays empty for a null instance.
    loader->SetLoadAction([this](AsyncLoadStatus status, GameObject* instance) {
      outcomes.push_back({status, Ref<GameObject>(instance)});
    });
    return loader;
  }

  struct Outcome {
    AsyncLoadStatus status;
    Ref<GameObject> instance;
  };
  std::vector<Outcome> outcomes;
};

TEST_F(AsyncViewLoaderTest, AFailedLoadReportsFailureWithNoInstance) {
  // Nothing is registered under this address, so the load cannot succeed.
  AsyncViewLoader* loader = MakeLoader("UI/Nowhere");
  LogCapture log;
  loader->Load();
  EXPECT_THAT(outcomes, IsEmpty()) << "the load ends on a later frame";
  for (int i = 0; i < 3; ++i)
    Frame();
  // Exactly one report: further frames after the failure do not repeat it.
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].status, AsyncLoadStatus::Failed);
  EXPECT_FALSE(outcomes[0].instance);
  EXPECT_FALSE(loader->IsLoaded());
}

TEST_F(AsyncViewLoaderTest, ALoadedViewIsSpawnedUnderTheLoaderAndStretched) {
  engine::Templates::Register("UI/Panel", engine::Template::FromBuilder("Panel", [](GameObject& root) {
                                root.AddComponent<RectTransform>()->SetSizeDelta({10, 10});
                              }));
  AsyncViewLoader* loader = MakeLoader("UI/Panel");
  // Already under the loader when the view arrives. It keeps index 0, so this view is placed
  // behind it, unlike one from AddViewDynamic(), which goes to the front.
  GameObject* sibling = engine::CreateGameObject("Sibling", loader->GetTransform());
  loader->Load();
  for (int i = 0; i < 3; ++i)
    Frame();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].status, AsyncLoadStatus::Succeeded);
  ASSERT_TRUE(outcomes[0].instance);
  EXPECT_TRUE(loader->IsLoaded());
  Transform* placed = outcomes[0].instance->GetTransform();
  EXPECT_EQ(placed->Parent(), loader->GetTransform());
  EXPECT_EQ(sibling->GetTransform()->GetSiblingIndex(), 0) << "not moved to the first place";
  const auto expected = loader->GetComponent<RectTransform>()->GetWorldCorners();
  const auto corners = outcomes[0].instance->GetComponent<RectTransform>()->GetWorldCorners();
  for (std::size_t i = 0; i < corners.size(); ++i) {
    EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3f) << i;
    EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3f) << i;
  }

  // Ends the loaded state only; the spawned object remains under the loader and is not destroyed
  // by this call.
  loader->Unload();
  EXPECT_FALSE(loader->IsLoaded());
  EXPECT_EQ(placed->Parent(), loader->GetTransform()) << "the instance stays";
}

TEST_F(AsyncViewLoaderTest, ALoaderDestroyedWhileLoadingHearsNothing) {
  // Registered properly, so the load itself has no reason to fail; what keeps the list empty is
  // that the loader is gone.
  engine::Templates::Register("UI/Panel", engine::Template::FromBuilder("Panel", [](GameObject&) {}));
  AsyncViewLoader* loader = MakeLoader("UI/Panel");
  loader->Load();
  // Removes the loader at once, while its load is still pending, and leaves `loader` dangling. The
  // frames after it give the load time to end, and the action must not be called then.
  engine::DestroyImmediate(loader->Owner());
  for (int i = 0; i < 3; ++i)
    Frame();
  EXPECT_THAT(outcomes, IsEmpty());
}

} // namespace presentertest
