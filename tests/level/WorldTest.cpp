/*
 * Drives a World over a null render backend and a temporary asset folder, so layouts, sprites and
 * log lines can be checked without a display. The fixture makes a scene, a view, a data sheet and
 * one small sprite sheet; a test that needs a layout writes it first and then calls Load, which
 * looks the world up by its WorldId and fills the view. Actor tests go through BuildActor to the
 * counting builder, whose step list shows the order of the calls. The colour text test at the end
 * stands alone and uses no fixture.
 */
#include "level/runtime/world/World.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/ColorUtility.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/resources/Resources.h"
#include "framework/EventBus.h"
#include "framework/data/RSDAsset.h"
#include "game/context/GameModels.h"
#include "level/runtime/actors/NullParts.h"
#include "level/runtime/actors/SimpleActor.h"
#include "level/runtime/commands/actors/LoadWorldJson.h"
#include "level/runtime/world/TextLevelEditor.h"
#include "level/runtime/world/WorldViews.h"
#include "support/Names.h"
#include "support/ProcessState.h"
#include "support/TempDir.h"

namespace level {
namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vec3;
using ::testing::ElementsAre;

using testsupport::ChildNames;
using testsupport::NamesOf;

// Builds plain actors and counts its steps.
class CountingBuilder : public IActorBuilder {
public:
  // The id is matched with a row's BuilderType: "Raw" finds this builder for the "box" row, while
  // the "Spooky" of "ghost" finds none.
  explicit CountingBuilder(std::string id) : id_(std::move(id)) {}
  const std::string& Id() const override { return id_; }
  // Needs a current scene manager with an active scene, which SetUp arranges, and a row that is
  // not null, since its tags are read at once. The object is made directly in the scene under the
  // actor's id, which is why FindRoot("box") can find it later.
  IActorBuilder& New(const std::string& id, std::shared_ptr<const game::ActorData> data) override {
    steps.push_back("New " + id);
    auto* scene = engine::SceneManager::Current()->ActiveScene();
    actor_ = std::make_shared<SimpleActor>(id, scene->CreateGameObject(id));
    actor_->Tagger().AddTags(data->Tags());
    return *this;
  }
  // The three part steps only leave their names in the list, so an actor from this builder has no
  // graphic, animator or input of its own.
  IActorBuilder& BuildGraphic() override { return Step("Graphic"); }
  IActorBuilder& BuildAnimator() override { return Step("Animator"); }
  IActorBuilder& BuildInput() override { return Step("Input"); }
  std::shared_ptr<IActor> GetResult() override {
    steps.push_back("Result");
    // The exchange hands the actor over and leaves the builder empty, so two builds in a row never
    // share an actor. Calling this again without New would give null.
    return std::exchange(actor_, nullptr);
  }
  std::vector<std::string> steps;

private:
  IActorBuilder& Step(const char* name) {
    steps.push_back(name);
    return *this;
  }
  std::string id_;
  std::shared_ptr<SimpleActor> actor_;
};

// Members are destroyed in reverse order: the world and factory go before the renderer, the
// renderer before the engine it was built over, and the asset folder after them. The scene and
// view are plain pointers into objects the engine owns.
class WorldTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Resource paths in the rows and layouts, such as "Layouts/Garden", are relative to this root.
    engine::Resources::SetRoot(assets.Path());
    engine::SortingLayers::SetNames({"Background", "Default", "Foreground"});
    fs::create_directories(assets.Path() / "Layouts");
    fs::create_directories(assets.Path() / "Sprites");
    renderer = std::make_unique<engine::Renderer>(engine, std::make_unique<engine::NullRenderBackend>(320, 240));
    scene = engine.Scenes().CreateScene("Level");
    // The builder creates its objects in the active scene, so the scene has to be activated before
    // an actor is built.
    engine.Scenes().SetActiveScene(scene);
    engine::GameObject* viewObject = scene->CreateGameObject("WorldView");
    view = viewObject->AddComponent<PrefabWorldView>();
    factory = std::make_shared<ActorFactory>();
    builder = std::make_shared<CountingBuilder>("Raw");
    factory->AddBuilder(builder);
    world = std::make_shared<World>(*view, factory, nullptr);

    // The sheet names its record types only by their type names, so the records are registered
    // before Init turns the JSON into rows.
    game::GameModels::RegisterRecords();
    sheet.SetSheetDescriptions({{"World", game::WorldData::kTypeName}, {"Actor", game::ActorData::kTypeName}});
    // Load searches by WorldId ("garden"), not by Id ("1"). The "void" row is complete but points
    // to a layout that is not written, and "ghost" names a builder that is not added; both feed
    // the failure tests.
    sheet.SetCachedJsonData(R"({
      "World": [{"Id": "1", "WorldId": "garden", "LuaFile": "Level1", "SkinProgress": "1, 3", "Release": true,
                 "TemplatePath": "Layouts/Garden"},
                {"Id": "2", "WorldId": "void", "LuaFile": "Level2", "SkinProgress": "2, 3", "Release": true,
                 "TemplatePath": "Layouts/Missing"}],
      "Actor": [{"Id": "box", "BuilderType": "Raw", "ResourcePath": "", "IconPath": "", "Tags": "prop, box, prop"},
                {"Id": "ghost", "BuilderType": "Spooky", "ResourcePath": "", "IconPath": "", "Tags": ""}]})");
    ASSERT_TRUE(sheet.Init());
    worlds = std::make_unique<game::WorldRepository>(sheet.GetSheet<game::WorldData>());

    // Four by two pixels of four bytes each make 32 bytes, all 255. The sheet description cuts
    // them into two squares of 2 by 2: "rock" from x 0 and "tree" from x 2.
    engine::Image image{4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 255)};
    ASSERT_TRUE(engine::SavePng(image, (assets.Path() / "Sprites" / "Props.png").string()));
    Write("Sprites/Props.json", R"({"image": "Props.png", "sprites": [
      {"name": "rock", "x": 0, "y": 0, "w": 2, "h": 2}, {"name": "tree", "x": 2, "y": 0, "w": 2, "h": 2}]})");
  }
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(assets.Path() / relative, std::ios::binary) << text;
  }

  // The tests look at the returned task straight away without stepping the engine, so they rely on
  // the load finishing within this call.
  engine::Task<void> Load(const std::string& worldId) {
    auto command = level::commands::MakeCommand<level::commands::LoadWorldJson>(world, worldId, worlds.get());
    return command->Execute();
  }

  std::shared_ptr<const game::ActorData> Row(const std::string& id) { return sheet.GetFromSheet<game::ActorData>(id); }

  testsupport::TempDir assets;
  engine::Engine engine;
  std::unique_ptr<engine::Renderer> renderer;
  engine::Scene* scene = nullptr;
  PrefabWorldView* view = nullptr;
  std::shared_ptr<ActorFactory> factory;
  std::shared_ptr<CountingBuilder> builder;
  std::shared_ptr<World> world;
  framework::RSDAsset sheet;
  std::unique_ptr<game::WorldRepository> worlds;
  testsupport::ProcessState state_;
};

TEST_F(WorldTest, LayoutFillsTheWorldObjectWithPointsAndSprites) {
  // The gaps are deliberate: "Nameless" has no point, scale or colour, "End" has no y or z, and
  // one key is unknown. The empty log below shows that none of these counts as an error.
  Write("Layouts/Garden.json", R"({
    "listSprites": [
      {"Name": "Rock", "Point": {"x": 1, "y": 2, "z": 0}, "Scale": {"x": 2, "y": 2, "z": 1},
       "SpritePath": "Sprites/Props", "SpriteName": "tree", "Color": "#FF000080", "DrawMode": 1,
       "Size": {"x": 3, "y": 4}, "SortingLayer": "Foreground", "OrderInLayer": 7},
      {"Name": "Nameless", "SpritePath": "Sprites/Props", "SpriteName": "none"}],
    "listPoints": [{"Name": "Start", "Point": {"x": -3, "y": 1, "z": 0}}, {"Name": "End", "Point": {"x": 4}},
                   {"Name": "Start", "Point": {"x": 9}}],
    "unknownKey": 5})");
  LogCapture log;
  auto run = Load("garden");
  ASSERT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

  engine::Transform* root = view->Root();
  ASSERT_EQ(root->ChildCount(), 1u);
  engine::Transform* garden = root->GetChild(0);
  EXPECT_EQ(garden->Owner()->Name(), "garden");
  // The points get a container of their own, which comes ahead of the sprites; the sprites follow
  // in layout order.
  EXPECT_THAT(ChildNames(garden), ElementsAre("Points", "Rock", "Nameless"));

  // Points in layout order; a repeated name: the first for one lookup, both in a list.
  EXPECT_THAT(NamesOf(world->FindPoints("")), ElementsAre("Start", "End", "Start"));
  // The argument is a prefix: "St" matches both points named "Start" but not "End", and the empty
  // prefix above matches all three.
  EXPECT_THAT(NamesOf(world->FindPoints("St")), ElementsAre("Start", "Start"));
  EXPECT_TRUE(world->FindPoints("st").empty()) << "prefixes are case-sensitive";
  // The two points named "Start" lie at x -3 and x 9, so -3 proves that the earlier one wins.
  EXPECT_EQ(world->FindPoint("Start").Position().x, -3);
  EXPECT_TRUE(world->HasPoint("End"));

  auto* rock = garden->Find("Rock")->Owner()->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(rock, nullptr);
  ASSERT_NE(rock->GetSprite(), nullptr);
  EXPECT_EQ(rock->GetSprite()->Name(), "tree");
  // The last two hex digits of #FF000080 are the alpha: 80 is 128 of 255, about 0.502.
  EXPECT_NEAR(rock->GetColor().a, 128.0f / 255.0f, 1e-6);
  EXPECT_EQ(rock->GetDrawMode(), engine::SpriteRenderer::DrawMode::Sliced);
  EXPECT_EQ(rock->Size().y, 4);
  EXPECT_EQ(rock->SortingLayerName(), "Foreground");
  EXPECT_EQ(rock->SortingOrder(), 7);
  EXPECT_EQ(garden->Find("Rock")->Position().y, 2);
  EXPECT_EQ(garden->Find("Rock")->LocalScale().x, 2);
  // A name that matches no sprite: no sprite, no message.
  EXPECT_EQ(garden->Find("Nameless")->Owner()->GetComponent<engine::SpriteRenderer>()->GetSprite(), nullptr);
}

TEST_F(WorldTest, MissingPiecesAreLoggedAndTheRestStands) {
  {
    LogCapture log;
    // A failed lookup logs an error and still returns a usable transform named "NullPoint", so
    // callers can read a position without a null check.
    EXPECT_EQ(world->FindPoint("Start").Name(), "NullPoint") << "no world loaded yet";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Point not found: Start"));
  }
  {
    // No layout file: the world object and its empty points stay.
    LogCapture log;
    auto run = Load("void");
    // A missing layout is only a warning and the run completes, unlike the missing row below,
    // which faults it.
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "File not exists on link: Layouts/Missing"));
    EXPECT_THAT(ChildNames(view->Root()->GetChild(0)), ElementsAre("Points"));
  }
  {
    // No row: the world object is made, then the run fails.
    LogCapture log;
    auto run = Load("nowhere");
    EXPECT_TRUE(run.IsFaulted());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "World id not found nowhere"));
    EXPECT_EQ(view->Root()->GetChild(0)->Owner()->Name(), "nowhere") << "the newest world comes first";
  }
}

TEST_F(WorldTest, BadLayoutsAndSpritePathsAreLogged) {
  struct Case {
    const char* layout;
    const char* expected;
  };
  // The first three cases spoil the layout as a whole: broken JSON, an object where a list
  // belongs, and a draw mode outside the known values. The last two are readable layouts in which
  // a single sprite has a bad path or colour.
  const Case cases[] = {
      {"{not json", "is not readable"},
      {R"({"listPoints": {"Name": "x"}})", "is not readable"},
      {R"({"listSprites": [{"Name": "S", "DrawMode": 7}]})", "is not readable"},
      {R"({"listSprites": [{"Name": "S", "SpritePath": "Sprites/Nope"}]})", "Not exists path Sprites/Nope"},
      {R"({"listSprites": [{"Name": "S", "SpritePath": "Sprites/Props", "Color": "pink-ish"}]})", "is not a colour"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    // Each case overwrites the same file and loads the same world again, so the test also depends
    // on the layout being read afresh on each load.
    Write("Layouts/Garden.json", c.layout);
    LogCapture log;
    auto run = Load("garden");
    // Bad content is reported through the log only; the task does not fault for any of these
    // cases.
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_TRUE(log.Contains(c.expected));
  }
}

TEST_F(WorldTest, ActorsAreBuiltInFixedStepsAndKeptById) {
  auto first = world->BuildActor("box", Row("box"));
  // The builder's list keeps growing and is not cleared, so this check has to come before the
  // second build.
  EXPECT_THAT(builder->steps, ElementsAre("New box", "Graphic", "Animator", "Input", "Result"));
  // The row says "prop, box, prop": the repeated tag is dropped and the order of first appearance
  // stays.
  EXPECT_THAT(first->Tagger().Tags(), ElementsAre("prop", "box"));

  auto second = world->BuildActor("box", Row("box"));
  EXPECT_NE(first, second);
  EXPECT_EQ(world->FindActor("box"), first) << "the first registration stays";
  // Both actors have a scene object named "box"; the lookup by name gives the one made first.
  EXPECT_EQ(scene->FindRoot("box"), first->SceneObject());

  world->RemoveActor(*second); // removes by id: the first one's entry
  EXPECT_FALSE(world->HasActor("box"));
  EXPECT_NE(first->SceneObject(), nullptr) << "removing never disposes";

  // The actor's id and its row are independent: "other" is built from the "box" row and registered
  // as "other".
  auto third = world->BuildActor("other", Row("box"));
  world->ClearActors();
  LogCapture log;
  EXPECT_EQ(world->FindActor("other"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Actor id not found: other"));

  // An unknown builder is logged and also thrown, so a caller cannot go on with a missing actor. A
  // null row is refused with the same exception type before the builder would read its tags.
  EXPECT_THROW(world->BuildActor("g", Row("ghost")), std::invalid_argument);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Builder id not found: Spooky"));
  EXPECT_THROW(world->BuildActor("n", nullptr), std::invalid_argument);
}

TEST_F(WorldTest, ActorsWithoutPartsGetTheSharedNullParts) {
  SimpleActor actor("plain", scene->CreateGameObject("plain"));
  IGraphic& graphic = actor.Graphic();
  // Addresses are compared because the null graphic is one shared object, not a fresh one for each
  // actor.
  EXPECT_EQ(&graphic, &NullGraphic::Value());
  // The setters must accept calls quietly, so that level code can treat an actor without a graphic
  // like any other.
  graphic.SetSortingOrder(3);
  graphic.SetAlpha(0.5f);
  graphic.ChangeSkin("x");
  EXPECT_TRUE(graphic.FindPoints("").empty());
  EXPECT_FALSE(graphic.IsFullyVisible(nullptr));
  engine::Transform* fake = graphic.GraphicRoot();
  ASSERT_NE(fake, nullptr);
  EXPECT_EQ(fake->Owner()->Name(), "FakeRoot");
  EXPECT_EQ(SimpleActor("other", nullptr).Graphic().GraphicRoot(), fake) << "one shared root";

  int fired = 0;
  // The handler is kept in a variable so that the same callback can be passed to both the add and
  // the remove.
  framework::Callback<> handler([&fired] { ++fired; });
  actor.Input().AddOnSelected(handler);
  actor.Input().SetActive(true);
  // The null input ignores SetActive(true) and stays inactive.
  EXPECT_FALSE(actor.Input().IsActive());
  EXPECT_FALSE(actor.Input().IsSelected());
  actor.Input().RemoveOnSelected(handler);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(actor.Animator().GetDuration("walk"), 0);

  // Disposing destroys an object the pool never handed out; a second dispose is harmless.
  actor.Dispose();
  // One step runs before the check, so a destruction that waits for the end of the frame has also
  // taken place.
  engine.Step(1.0f / 60);
  EXPECT_EQ(actor.SceneObject(), nullptr);
  actor.Dispose();
}

TEST(ColorText, HtmlColoursAndNames) {
  struct Case {
    const char* text;
    std::optional<engine::Color> expected;
  };
  // Short forms double each digit, so the final 8 of "#0F08" becomes 88 in hex, which is 136 of
  // 255. Hex digits may be lower case, but names must match exactly: "red" is known and "Red" is
  // not. Five digits, a digit outside hex, an empty text and a lone "#" give no colour.
  const Case cases[] = {{"#FF000080", engine::Color{1, 0, 0, 128.0f / 255}},
                        {"#00ff00", engine::Color{0, 1, 0, 1}},
                        {"#F00", engine::Color{1, 0, 0, 1}},
                        {"#0F08", engine::Color{0, 1, 0, 136.0f / 255}},
                        {"red", engine::Color{1, 0, 0, 1}},
                        {"Red", std::nullopt},
                        {"#12345", std::nullopt},
                        {"#GG0000", std::nullopt},
                        {"", std::nullopt},
                        {"#", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = engine::ColorUtility::TryParseHtmlString(c.text);
    // This has to be a fatal check: the comparisons below read the expected colour whenever
    // parsing succeeded.
    ASSERT_EQ(parsed.has_value(), c.expected.has_value());
    if (parsed) {
      EXPECT_NEAR(parsed->r, c.expected->r, 1e-6);
      EXPECT_NEAR(parsed->g, c.expected->g, 1e-6);
      EXPECT_NEAR(parsed->a, c.expected->a, 1e-6);
    }
  }
}

} // namespace
} // namespace level
