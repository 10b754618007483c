/*
 * Tests the path from a template description, JSON text or code, to a tree of game objects in the
 * active scene. Component fields are filled through functions held in a registry, and the checks
 * look at the finished objects, at what a component saw when it woke, and at logged messages. The
 * registry, the template cache and the mounted resources are global, so the fixture sets them up
 * before each test and clears them afterwards. A test that registers a further name removes it
 * itself or uses a registry of its own.
 */
#include "engine/templates/Template.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Templates.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Step length in seconds, about 0.0167, for the test that has to advance the engine by a frame.
constexpr float kFrame = 1.0f / 60.0f;

// Takes every kind of field, and notes what it could see when it woke.
class Spinner : public Component {
public:
  float speed = 0;
  int count = 0;
  bool loop = false;
  std::string label;
  Vec3 axis{};
  Color tint{};
  Vec2 offset{};
  Ref<GameObject> target;

  bool awoke = false;
  // Starts at -1, which differs from the default speed of 0, so a test can tell an Awake that did
  // not run from one that ran before the fields were filled.
  float speedAtAwake = -1;
  std::size_t childrenAtAwake = 0;
  bool targetAtAwake = false;

protected:
  // Copies the state at this moment. Once Instantiate has returned, the fields are filled whatever
  // the order was, so these copies are what proves that filling came first.
  void Awake() override {
    awoke = true;
    speedAtAwake = speed;
    childrenAtAwake = GetTransform()->ChildCount();
    targetAtAwake = static_cast<bool>(target);
  }
};

// Registered without an apply function, so it suits tests about presence, the enabled flag or a
// failing apply.
class Marker : public Component {};

// The keys here are the names used in the JSON and quoted in the warnings. Each Read gets the
// member by reference and leaves it alone when the value is unusable, which the bad-field test
// relies on.
void ApplySpinner(Spinner& s, ComponentFields& f) {
  f.Read("speed", s.speed);
  f.Read("count", s.count);
  f.Read("loop", s.loop);
  f.Read("label", s.label);
  f.Read("axis", s.axis);
  f.Read("tint", s.tint);
  f.Read("offset", s.offset);
  f.Read("target", s.target);
}

fs::path FixtureRoot() {
  // getenv gives null when the variable is not set. The working directory is used then, so the
  // tests must be started from the folder that contains tests/engine/fixtures.
  const char* dir = std::getenv("KELVRA_SOURCE_DIR");
  return (dir ? fs::path(dir) : fs::current_path()) / "tests/engine/fixtures";
}

// Angles and world positions are computed, so rounding can shift them slightly and they are
// compared within 0.0001. Authored local positions and scales are compared exactly instead.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// GoogleTest makes a new fixture object for each test. The engine member is built before SetUp and
// destroyed after TearDown, so the global templates and resources are reset while the engine still
// exists.
class TemplateTest : public ::testing::Test {
protected:
  void SetUp() override {
    Resources::SetRoot(FixtureRoot());
    RegisterComponent<Spinner>("TestSpinner", ApplySpinner);
    RegisterComponent<Marker>("TestMarker");
  }
  void TearDown() override {
    // Without this the next SetUp would register the same names again and log a "was registered
    // before" warning. If a test has already removed TestSpinner, Unregister returns false and the
    // result is ignored here.
    ComponentRegistry::Global().Unregister("TestSpinner");
    ComponentRegistry::Global().Unregister("TestMarker");
    Templates::Reset();
    Resources::Reset();
  }

  // Dereferences without a check, so it relies on a newly built Engine having an active scene.
  Scene& Active() { return *engine_.Scenes().ActiveScene(); }

  // Instantiates a template mounted from inline JSON.
  GameObject* FromText(const std::string& json, Transform* parent = nullptr) {
    // The fixed path shows up in expectations: logs name 'Inline/T.json', and a root without a
    // name of its own is called "T".
    Resources::Mount("Inline/T.json", json);
    // Each call reuses the same path. Without clearing the cache, a second call in one test would
    // get the template parsed from the earlier text.
    Templates::ClearCache();
    return Templates::Instantiate("Inline/T", parent);
  }

  Engine engine_;
};

} // namespace

// --- The JSON form ---------------------------------------------------------------------

TEST_F(TemplateTest, AnInstanceCarriesEveryAuthoredPartOfTheTree) {
  // The expected values mirror the Coin fixture on disk, so the two have to be changed together.
  GameObject* coin = Templates::Instantiate("templates/Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->Name(), "Coin");
  EXPECT_EQ(coin->Tag(), "Pickup");
  EXPECT_EQ(coin->Layer(), 5);
  EXPECT_TRUE(coin->ActiveSelf());
  EXPECT_EQ(coin->GetScene(), &Active());

  Transform* t = coin->GetTransform();
  EXPECT_EQ(t->LocalPosition(), Vec3(1, 2, 3));
  ExpectNear(t->LocalEulerAngles(), {0, 0, 90});
  EXPECT_EQ(t->LocalScale(), Vec3(2, 3, 1));

  // Stops the test here if the count is off, because the next lines index both children. The order
  // is checked too: Shine comes first, then Shadow.
  ASSERT_EQ(t->ChildCount(), 2u);
  GameObject* shine = t->GetChild(0)->Owner();
  GameObject* shadow = t->GetChild(1)->Owner();
  EXPECT_EQ(shine->Name(), "Shine");
  EXPECT_FALSE(shine->ActiveSelf());
  EXPECT_EQ(shine->GetTransform()->LocalPosition(), Vec3(0, 1, 0));
  EXPECT_EQ(shadow->Name(), "Shadow");
  EXPECT_EQ(shadow->GetTransform()->LocalScale(), Vec3(0.5f, 0.5f, 0.5f));
  // The path starts below the transform it is called on, without the root's own name. Spark is
  // found although its parent Shine is inactive.
  Transform* spark = t->Find("Shine/Spark");
  ASSERT_NE(spark, nullptr);
  EXPECT_NE(spark->Owner()->GetComponent<Marker>(), nullptr);

  auto* spinner = coin->GetComponent<Spinner>();
  ASSERT_NE(spinner, nullptr);
  EXPECT_FLOAT_EQ(spinner->speed, 2.5f);
  EXPECT_EQ(spinner->count, 3);
  EXPECT_TRUE(spinner->loop);
  EXPECT_EQ(spinner->label, "gold");
  EXPECT_EQ(spinner->axis, Vec3(0, 0, 1));
  EXPECT_EQ(spinner->tint, Color(1, 0.5f, 0, 1));
  EXPECT_EQ(spinner->offset, Vec2(4, 5));
  // The reference must point to the Spark of this very instance. Spark is a grandchild, so it can
  // be resolved only after that part of the tree exists.
  EXPECT_EQ(spinner->target, spark->Owner());

  auto* marker = coin->GetComponent<Marker>();
  ASSERT_NE(marker, nullptr);
  // Marker has no apply function, so its enabled flag has to be set by the template code and not
  // by the component's own registration.
  EXPECT_FALSE(marker->Enabled());
}

TEST_F(TemplateTest, ComponentsWakeOnlyOnceTheWholeTreeIsBuiltAndFilled) {
  GameObject* coin = Templates::Instantiate("templates/Coin");
  ASSERT_NE(coin, nullptr);
  auto* spinner = coin->GetComponent<Spinner>();
  EXPECT_TRUE(spinner->awoke);
  // 2.5 rather than 0 shows that the fields came first, two children that the tree was complete,
  // and a set target that references were already resolved.
  EXPECT_FLOAT_EQ(spinner->speedAtAwake, 2.5f);
  EXPECT_EQ(spinner->childrenAtAwake, 2u);
  EXPECT_TRUE(spinner->targetAtAwake);
}

TEST_F(TemplateTest, ShorthandsAndDefaultsOfTheFormat) {
  struct Case {
    const char* json;
    const char* name;
    Vec3 euler;
    Vec3 scale;
  };
  // A single number scales all three axes, so 2 gives (2, 2, 2). An axis left out of a scale
  // counts as 1, so x 2 and y 4 give (2, 4, 1), whereas a z left out of a position counts as 0.
  const std::vector<Case> cases = {
      {R"({})", "T", {0, 0, 0}, {1, 1, 1}}, // the root is named after its file
      {R"({"name": "N", "transform": {"rotation": [0, 0, 30], "scale": 2}})", "N", {0, 0, 30}, {2, 2, 2}},
      {R"({"transform": {"scale": {"x": 2, "y": 4}}})", "T", {0, 0, 0}, {2, 4, 1}},
      {R"({"transform": {"scale": [2, 4, 0.5]}})", "T", {0, 0, 0}, {2, 4, 0.5f}},
  };
  for (const Case& c : cases) {
    // The cases share the same check lines, so a failure needs the JSON beside it to show which
    // case broke.
    SCOPED_TRACE(c.json);
    GameObject* object = FromText(c.json);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Name(), c.name);
    EXPECT_EQ(object->Tag(), "Untagged");
    ExpectNear(object->GetTransform()->LocalEulerAngles(), c.euler);
    EXPECT_EQ(object->GetTransform()->LocalScale(), c.scale);
  }
}

TEST_F(TemplateTest, AMalformedTemplateGivesNothingAndNamesWhereItIsWrong) {
  // Wrapping the innermost object 70 times makes 71 nested objects, which has to stay above the
  // depth the parser accepts. Raising that limit means raising this count.
  std::string deep = "{}";
  for (int i = 0; i < 70; ++i)
    deep = R"({"children": [)" + deep + "]}";
  struct Case {
    std::string json;
    const char* where;
  };
  // The expected text gives the path to the bad value, with list positions counted from 0:
  // /components/1/type is the type of the second component. Layer 32 is out of range and 1.5 is
  // not whole, yet both give the same message.
  const std::vector<Case> cases = {
      {"[]", "the root must be an object"},
      {R"({"name": 3})", "/name must be a text"},
      {R"({"active": "yes"})", "/active must be true or false"},
      {R"({"layer": 32})", "/layer must be a whole number"},
      {R"({"layer": 1.5})", "/layer must be a whole number"},
      {R"({"transform": []})", "/transform must be an object"},
      {R"({"transform": {"position": [1]}})", "/transform/position must be a vector"},
      {R"({"transform": {"position": {"x": 1, "y": "2"}}})", "/transform/position must be a vector"},
      {R"({"transform": {"rotation": "up"}})", "/transform/rotation must be"},
      {R"({"transform": {"scale": [1, 2, 3, 4]}})", "/transform/scale must be"},
      {R"({"components": {"type": "TestMarker"}})", "/components must be a list"},
      {R"({"components": [{"speed": 1}]})", "/components/0/type must be"},
      {R"({"components": [{"type": "TestMarker"}, {"type": ""}]})", "/components/1/type must be"},
      {R"({"children": [{"children": [3]}]})", "/children/0/children/0 must be an object"},
      {deep, "nests deeper than"},
  };
  for (const Case& c : cases) {
    // Cut short because the deep case is over 1,100 characters long and would flood a failure
    // report.
    SCOPED_TRACE(c.json.substr(0, 60));
    // Counted before the attempt, so an unchanged count afterwards shows that a rejected template
    // leaves no root object in the scene.
    std::size_t roots = Active().RootCount();
    // Created inside the loop so that a message from an earlier case cannot satisfy this one.
    LogCapture log;
    EXPECT_EQ(FromText(c.json), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Template 'Inline/T.json' is malformed"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.where));
    EXPECT_EQ(Active().RootCount(), roots);
  }
}

TEST_F(TemplateTest, UnknownKeysAreWarnedAboutAndSkipped) {
  LogCapture log;
  // The misspelt keys are the input under test and must stay. The correct "position" beside the
  // wrong one still applies, giving (3, 4, 0).
  GameObject* object = FromText(R"({"nmae": "x", "transform": {"positon": [1, 2], "position": [3, 4]}})");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetTransform()->LocalPosition(), Vec3(3, 4, 0));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "the root has unknown key 'nmae'"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "/transform has unknown key 'positon'"));
}

// --- Components --------------------------------------------------------------------------

TEST_F(TemplateTest, AnUnknownComponentTypeIsLoggedAndTheObjectIsBuiltWithoutIt) {
  LogCapture log;
  // The unknown type stands before a known one, so the test also shows that building goes on to
  // the next component. The message names the object by its path from the root, T/C.
  GameObject* object =
      FromText(R"({"children": [{"name": "C", "components": [{"type": "NoSuchThing"}, {"type": "TestMarker"}]}]})");
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown component type 'NoSuchThing' on object 'T/C'"));
  GameObject* child = object->GetTransform()->Find("C")->Owner();
  EXPECT_EQ(child->ComponentCount(), 2u); // its Transform and the Marker
  EXPECT_NE(child->GetComponent<Marker>(), nullptr);
}

TEST_F(TemplateTest, BadFieldsAreWarnedAboutAndLeaveTheirDefaults) {
  struct Case {
    const char* fields;
    const char* warning;
  };
  // Values are not converted to fit: 1.5 is not rounded, 1 is not taken as true, and 3000000000,
  // above the 32-bit maximum of 2147483647, is refused rather than wrapped.
  const std::vector<Case> cases = {
      {R"("sped": 1)", "unknown field 'sped'"},
      {R"("speed": "fast")", "field 'speed' should be a number"},
      {R"("count": 1.5)", "field 'count' should be a whole number"},
      {R"("count": 3000000000)", "field 'count' should be a whole number"},
      {R"("loop": 1)", "field 'loop' should be true or false"},
      {R"("label": 7)", "field 'label' should be a text"},
      {R"("axis": [1])", "field 'axis' should be a vector"},
      {R"("offset": {"x": 1, "y": 2, "w": 3})", "field 'offset' should be a 2D vector"},
      {R"("tint": [1, 1])", "field 'tint' should be a colour"},
      {R"("target": "Nowhere")", "names no object 'Nowhere'"},
      {R"("enabled": "no")", "field 'enabled' should be true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    LogCapture log;
    // Splices the fragment in after the type, so "loop": 1 becomes {"components": [{"type":
    // "TestSpinner", "loop": 1}]}.
    GameObject* object = FromText(std::string(R"({"components": [{"type": "TestSpinner", )") + c.fields + "}]}");
    ASSERT_NE(object, nullptr);
    auto* spinner = object->GetComponent<Spinner>();
    ASSERT_NE(spinner, nullptr);
    // The whole set of fields is checked for each case, so a partly read value, such as the lone 1
    // given for axis, would show up as a changed default.
    EXPECT_EQ(spinner->speed, 0.0f);
    EXPECT_EQ(spinner->count, 0);
    EXPECT_FALSE(spinner->loop);
    EXPECT_EQ(spinner->label, "");
    EXPECT_EQ(spinner->axis, Vec3());
    EXPECT_EQ(spinner->offset, Vec2());
    EXPECT_EQ(spinner->tint, Color());
    EXPECT_FALSE(spinner->target);
    EXPECT_TRUE(spinner->Enabled());
    // Exactly one warning means that the bad field is reported once and that the fields left out
    // of the JSON are not reported.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Template 'Inline/T.json', object 'T', component 'TestSpinner'"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
  }
}

TEST_F(TemplateTest, AnObjectFieldCanNameTheRootOrAnyDescendant) {
  // Target paths start at the root of the instance, not at the object holding the component. That
  // is why the component on A has to write A/B to reach its own child.
  GameObject* object = FromText(R"({"components": [{"type": "TestSpinner", "target": ""}],
                                   "children": [{"name": "A", "components": [{"type": "TestSpinner", "target": "A/B"}],
                                                 "children": [{"name": "B"}]}]})");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetComponent<Spinner>()->target, object);
  GameObject* a = object->GetTransform()->Find("A")->Owner();
  EXPECT_EQ(a->GetComponent<Spinner>()->target, object->GetTransform()->Find("A/B")->Owner());
}

TEST_F(TemplateTest, AFailingApplyIsLoggedAndTheRestIsStillBuilt) {
  ComponentRegistry::Global().Register<Marker>("Thrower",
                                               [](Marker&, ComponentFields&) { throw std::runtime_error("bad data"); });
  LogCapture log;
  GameObject* object = FromText(R"({"components": [{"type": "Thrower"}, {"type": "TestSpinner", "speed": 1}]})");
  // Removed before the first ASSERT, which leaves the test at once on failure. TearDown does not
  // know this name, so it would otherwise stay in the global registry.
  ComponentRegistry::Global().Unregister("Thrower");
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "component 'Thrower': bad data"));
  ASSERT_NE(object->GetComponent<Spinner>(), nullptr);
  EXPECT_EQ(object->GetComponent<Spinner>()->speed, 1.0f);
}

TEST_F(TemplateTest, ARegistrationCanBeReplacedOrRemoved) {
  auto& registry = ComponentRegistry::Global();
  {
    // The block ends this capture before the second one further down begins.
    LogCapture log;
    // Registering a name again replaces the earlier function and logs a warning. The new one
    // multiplies after reading, so an authored speed of 2 ends as 20, which shows that the
    // replacement ran.
    RegisterComponent<Spinner>("TestSpinner", [](Spinner& s, ComponentFields& f) {
      f.Read("speed", s.speed);
      s.speed *= 10;
    });
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'TestSpinner' was registered before"));
  }
  GameObject* object = FromText(R"({"components": [{"type": "TestSpinner", "speed": 2}]})");
  EXPECT_EQ(object->GetComponent<Spinner>()->speed, 20.0f);

  // The result tells whether something was removed, hence true the first time and false the
  // second.
  EXPECT_TRUE(registry.Unregister("TestSpinner"));
  EXPECT_FALSE(registry.Unregister("TestSpinner"));
  EXPECT_FALSE(registry.Contains("TestSpinner"));
  LogCapture log;
  FromText(R"({"components": [{"type": "TestSpinner"}]})");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown component type 'TestSpinner'"));
}

TEST_F(TemplateTest, AFactoryCanMakeComponentsThatNeedConstructorArguments) {
  class Named : public Component {
  public:
    explicit Named(std::string n) : name(std::move(n)) {}
    std::string name;
  };
  // A local registry handed over through the options leaves the global one untouched, so there is
  // nothing to unregister afterwards.
  ComponentRegistry registry;
  // This form of registration receives the object, adds the component itself and returns it. The
  // name is read into a local first because the constructor needs it; "default" would remain if
  // the field were absent.
  registry.Register("Named", [](GameObject& object, ComponentFields& fields) -> Component* {
    std::string name = "default";
    fields.Read("name", name);
    return object.AddComponent<Named>(name);
  });
  Resources::Mount("Inline/N.json", R"({"components": [{"type": "Named", "name": "given"}]})");
  GameObject* object = Templates::Instantiate(*Templates::Load("Inline/N"), InstantiateOptions{.registry = &registry});
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetComponent<Named>()->name, "given");
}

// --- Placement and activation ------------------------------------------------------------

TEST_F(TemplateTest, UnderAParentTheAuthoredTransformIsLocal) {
  GameObject* holder = Active().CreateGameObject("Holder");
  holder->GetTransform()->SetLocalPosition({10, 0, 0});
  GameObject* coin = Templates::Instantiate("templates/Coin", holder->GetTransform());
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->GetTransform()->Parent(), holder->GetTransform());
  EXPECT_EQ(coin->GetTransform()->LocalPosition(), Vec3(1, 2, 3));
  // The holder stands at x 10 and the coin's authored local x is 1, so its world x is 11.
  ExpectNear(coin->GetTransform()->Position(), {11, 2, 3});
}

TEST_F(TemplateTest, OptionsReplaceTheWorldPoseAndTheActiveFlag) {
  GameObject* holder = Active().CreateGameObject("Holder");
  holder->GetTransform()->SetLocalPosition({10, 0, 0});
  // The position and rotation given here are in world space. With the parent at x 10, the coin
  // still ends at world (5, 5, 0) and not at 15, and its authored pose is overridden.
  GameObject* coin =
      Templates::Instantiate(*Templates::Load("templates/Coin"), InstantiateOptions{.parent = holder->GetTransform(),
                                                                                    .position = Vec3{5, 5, 0},
                                                                                    .rotation = Quat::Euler(0, 0, 45),
                                                                                    .active = false});
  ASSERT_NE(coin, nullptr);
  ExpectNear(coin->GetTransform()->Position(), {5, 5, 0});
  ExpectNear(coin->GetTransform()->EulerAngles(), {0, 0, 45});
  EXPECT_FALSE(coin->ActiveSelf());
  // The coin is authored active, so an Awake that has not run shows that the option took effect
  // before activation rather than after it.
  EXPECT_FALSE(coin->GetComponent<Spinner>()->awoke);
}

TEST_F(TemplateTest, AnInactiveRootStaysAsleepUntilActivated) {
  GameObject* object = FromText(R"({"active": false, "components": [{"type": "TestSpinner", "speed": 3}]})");
  ASSERT_NE(object, nullptr);
  EXPECT_FALSE(object->ActiveSelf());
  auto* spinner = object->GetComponent<Spinner>();
  EXPECT_FALSE(spinner->awoke);
  // Activation wakes the component within this call, with no engine step needed. The speed of 3
  // was already filled in while the object was inactive.
  object->SetActive(true);
  EXPECT_TRUE(spinner->awoke);
  EXPECT_EQ(spinner->speedAtAwake, 3.0f);
}

// Uses no fixture, so there is no Engine and hence no active scene. Parsing works without one;
// instantiating does not.
TEST(TemplateNoSceneTest, WithoutASceneNothingIsMadeAndTheFailureIsLogged) {
  auto templ = Template::Parse(nlohmann::json::object(), "Loose");
  LogCapture log;
  EXPECT_EQ(Templates::Instantiate(*templ), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot instantiate 'Loose'"));
}

// --- Loading and caching -----------------------------------------------------------------

TEST_F(TemplateTest, OneResourceGivesOneTemplateWhateverTheSpelling) {
  TemplateRef a = Templates::Load("templates/Coin");
  TemplateRef b = Templates::Load("templates/Coin.json");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->Source(), "templates/Coin.json");
  Templates::ClearCache();
  // The reference in a keeps the old template alive, so the newly loaded one cannot reuse its
  // address and comparing the pointers is reliable.
  EXPECT_NE(Templates::Load("templates/Coin"), a);
}

TEST_F(TemplateTest, AFullCacheLetsGoOfTheTemplatesNothingHolds) {
  // Twice the limit forces the cache to drop entries. With a limit of 100, 200 templates would be
  // loaded and 20 of them held.
  const int count = static_cast<int>(Templates::CacheLimit) * 2;
  std::vector<std::pair<std::string, TemplateRef>> held;
  // Weak pointers watch the templates without keeping them alive, so an expired one means that the
  // cache has let go.
  std::vector<std::weak_ptr<const Template>> loaded;
  for (int i = 0; i < count; ++i) {
    const std::string path = "Many/T" + std::to_string(i);
    Resources::Mount(path + ".json", R"({"name": "T)" + std::to_string(i) + R"("})");
    TemplateRef templ = Templates::Load(path);
    ASSERT_NE(templ, nullptr);
    loaded.push_back(templ);
    // Every tenth template is kept by a strong reference. The others lose theirs when the
    // iteration ends, which leaves the cache as their possible owner. The weak pointer is taken
    // first because the move empties templ.
    if (i % 10 == 0) held.emplace_back(path, std::move(templ));
  }
  const auto alive = std::count_if(loaded.begin(), loaded.end(), [](const auto& weak) { return !weak.expired(); });
  // The held templates count towards the bound as well. The one extra leaves room for a template
  // loaded on top of a full cache.
  EXPECT_LE(alive, static_cast<std::ptrdiff_t>(Templates::CacheLimit) + 1);
  for (const auto& [path, templ] : held) {
    EXPECT_EQ(Templates::Load(path), templ) << path << " is held, so it stays the cached one";
  }
  // One let go is loaded again on its next use.
  TemplateRef again = Templates::Load("Many/T1");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Source(), "Many/T1.json");
}

TEST_F(TemplateTest, AMissingTemplateIsLoggedAndNotRemembered) {
  {
    LogCapture log;
    EXPECT_EQ(Templates::Instantiate("Later/Made"), nullptr);
    // An empty reference is accepted as input: it gives null and a message of its own instead of a
    // crash.
    EXPECT_EQ(Templates::Instantiate(TemplateRef{}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no template at \"Later/Made\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no template given"));
  }
  // The cache is not cleared in between, and that is the point: if the failed lookup had been
  // remembered, the next call would still give null.
  Resources::Mount("Later/Made.json", R"({"name": "Made"})");
  GameObject* made = Templates::Instantiate("Later/Made");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Name(), "Made");
}

TEST_F(TemplateTest, AnUnparsableFileIsLoggedAsSuch) {
  Resources::Mount("Inline/Bad.json", R"({"name": )");
  LogCapture log;
  EXPECT_EQ(Templates::Instantiate("Inline/Bad"), nullptr);
  // Two errors are expected for one failure: the first from parsing the JSON, the second from the
  // template load that needed it.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot parse JSON \"Inline/Bad.json\""));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot load the template at \"Inline/Bad.json\""));
}

TEST_F(TemplateTest, AsynchronousLoadsEndOnTheNextFrame) {
  LogCapture log;
  auto found = Templates::LoadAsync("templates/Coin");
  auto missing = Templates::LoadAsync("templates/None");
  // A load is still pending right after the call, even for a file that exists. The engine step is
  // what completes it.
  EXPECT_FALSE(found.IsDone());
  engine_.Step(kFrame);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no template at \"templates/None\""));
  ASSERT_TRUE(found.IsCompletedSuccessfully());
  // The asynchronous load ends with the same shared template that a plain Load returns, not with a
  // second copy.
  EXPECT_EQ(found.Result(), Templates::Load("templates/Coin"));
  // A missing template counts as a completed load with a null result, so callers have to check the
  // result and not just the status.
  ASSERT_TRUE(missing.IsCompletedSuccessfully());
  EXPECT_EQ(missing.Result(), nullptr);
}

// --- Templates built in code -------------------------------------------------------------

TEST_F(TemplateTest, ABuildFunctionRunsBeforeAnythingWakes) {
  // The function runs during Instantiate, on a root that is still inactive. Adding the Spinner
  // therefore does not wake it, and the speed set just afterwards is what Awake sees.
  TemplateRef built = Template::FromBuilder("Built", [](GameObject& root) {
    EXPECT_FALSE(root.ActiveSelf());
    root.AddComponent<Spinner>()->speed = 4;
    // Passing the root's transform makes this a child of the instance; it is the one child that
    // Awake counts.
    root.GetScene()->CreateGameObject("Child", root.GetTransform());
  });
  Templates::Register("Code/Built", built);
  GameObject* object = Templates::Instantiate("Code/Built");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->Name(), "Built");
  EXPECT_TRUE(object->ActiveSelf());
  auto* spinner = object->GetComponent<Spinner>();
  EXPECT_EQ(spinner->speedAtAwake, 4.0f);
  EXPECT_EQ(spinner->childrenAtAwake, 1u);
  EXPECT_EQ(Templates::Load("Code/Built"), built);
  EXPECT_TRUE(Templates::Unregister("Code/Built"));
}

TEST_F(TemplateTest, AFailingBuildFunctionLeavesNothingBehind) {
  // The child is created before the throw, so the failure strikes a half-built tree and there is
  // something to clean up.
  TemplateRef broken = Template::FromBuilder("Broken", [](GameObject& root) {
    root.GetScene()->CreateGameObject("Half", root.GetTransform());
    throw std::runtime_error("out of sprites");
  });
  std::size_t roots = Active().RootCount();
  LogCapture log;
  EXPECT_EQ(Templates::Instantiate(broken), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "out of sprites"));
  EXPECT_EQ(Active().RootCount(), roots);
}

TEST_F(TemplateTest, ATreeBuiltInCodeInstantiatesLikeAParsedOne) {
  TemplateNode root;
  root.name = "Tree";
  root.position = {1, 1, 0};
  // A component entry is a type name and a JSON object of fields, here {"speed": 6}. The whole
  // number is accepted for a float field.
  root.components.push_back({"TestSpinner", {{"speed", 6}}});
  TemplateNode leaf;
  leaf.name = "Leaf";
  leaf.active = false;
  // push_back copies the leaf, so its name and active flag have to be set before this line.
  root.children.push_back(leaf);
  GameObject* object = Templates::Instantiate(Template::FromTree(root, "Code/Tree"));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetTransform()->LocalPosition(), Vec3(1, 1, 0));
  EXPECT_EQ(object->GetComponent<Spinner>()->speed, 6.0f);
  EXPECT_FALSE(object->GetTransform()->Find("Leaf")->Owner()->ActiveSelf());
}
