// The skeletal graphic engine: the skeleton's alpha, the renderer's per-renderer values and
// the shared material's colour.
#include "actors/graphic/SkeletalGraphicEngine.h"

#include <gtest/gtest.h>

#include "ActorSkeletonFixture.h"
#include "actors/core/Actor.h"
#include "actors/core/ActorComponents.h"
#include "actors/core/TeamModel.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonComponents.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/templates/Template.h"

namespace actortest {
namespace {

using actors::SkeletalGraphicEngine;
using engine::Color;
using engine::LogCapture;
using engine::LogLevel;
using engine::Material;
using engine::MaterialPropertyBlock;

// Engine() takes a name so that a test can put two critters into one scene. The sharing of
// material values between renderers depends on that.
class SkeletalGraphicEngineTest : public CritterTest {
protected:
  // The engine on an actor, initialized first of the actor's engines.
  SkeletalGraphicEngine* Engine(const std::string& name = "Critter") {
    engine::GameObject* object = Critter(name);
    auto* graphic = object->AddComponent<SkeletalGraphicEngine>();
    auto* actor = object->AddComponent<actors::Actor>();
    object->SetActive(true);
    actor->InitializeActor(actors::TeamModel::NullModel());
    EXPECT_EQ(&actor->GraphicEngine(), graphic);
    return graphic;
  }
  // The renderer fills a local block, so the result is a snapshot of that moment. After a further
  // write it has to be read again, as the flash test does.
  MaterialPropertyBlock Block(SkeletalGraphicEngine* e) {
    MaterialPropertyBlock block;
    e->Renderer()->GetPropertyBlock(block);
    return block;
  }
  const int flashId = Material::PropertyToId("_FlashAmount");
  const int colorId = Material::PropertyToId("_Color");
  const int tintBlackId = Material::PropertyToId("_TintBlack");
};

TEST_F(SkeletalGraphicEngineTest, AlphaIsTheSkeletonsAndTheRendererSwitchesOnAndOff) {
  SkeletalGraphicEngine* e = Engine();
  ASSERT_TRUE(e->SkeletonAnimation());
  ASSERT_TRUE(e->Renderer());
  EXPECT_FLOAT_EQ(e->GraphicAlpha(), 1.0f);
  e->SetGraphicAlpha(0.25f);
  // The alpha is the a of the skeleton's own colour, not of the renderer's tint or the material.
  EXPECT_FLOAT_EQ(e->SkeletonAnimation()->GetSkeleton()->GetColor().a, 0.25f);
  EXPECT_FLOAT_EQ(e->GraphicAlpha(), 0.25f);
  e->SetActiveRenderer(false);
  EXPECT_FALSE(e->Renderer()->Enabled());
  e->SetActiveRenderer(true);
  EXPECT_TRUE(e->Renderer()->Enabled());
}

TEST_F(SkeletalGraphicEngineTest, BlockValuesAreWrittenThroughTheRenderersBlockAndKeepEachOther) {
  SkeletalGraphicEngine* e = Engine();
  e->SetTintColor({1, 0, 0, 1});
  e->SetActiveTintBlack(true);
  e->SetFlashAmount(0.75f);
  // A setter that wrote a fresh block would wipe the values set before it. All three are therefore
  // read back together, once from the block and once through the renderer's own getters.
  MaterialPropertyBlock block = Block(e);
  EXPECT_EQ(block.GetColor(colorId), (Color{1, 0, 0, 1}));
  EXPECT_EQ(block.GetInt(tintBlackId), 1);
  EXPECT_FLOAT_EQ(block.GetFloat(flashId), 0.75f);
  EXPECT_EQ(e->Renderer()->Tint(), (Color{1, 0, 0, 1}));
  EXPECT_TRUE(e->Renderer()->TintBlack());
  EXPECT_FLOAT_EQ(e->Renderer()->FlashAmount(), 0.75f);

  // Clearing the flash writes 0 and leaves the rest.
  e->ClearFlashColor();
  block = Block(e);
  // The entry stays in the block with the value 0 and is not removed, so the renderer's own 0
  // still counts over a value in the material.
  EXPECT_TRUE(block.HasFloat(flashId));
  EXPECT_EQ(block.GetFloat(flashId), 0.0f);
  EXPECT_EQ(block.GetColor(colorId), (Color{1, 0, 0, 1}));
  EXPECT_EQ(block.GetInt(tintBlackId), 1);
  e->SetActiveTintBlack(false);
  EXPECT_FALSE(e->Renderer()->TintBlack());
}

TEST_F(SkeletalGraphicEngineTest, ALockedColourStaysWhileTheSharedAlphaReachesEveryRenderer) {
  SkeletalGraphicEngine* first = Engine("First");
  SkeletalGraphicEngine* second = Engine("Second");
  // One asset, one material for both.
  ASSERT_EQ(first->Renderer()->SharedMaterials().front(), second->Renderer()->SharedMaterials().front());
  first->SetLockColor(true);
  first->SetTintColor({0, 1, 0, 1});
  // The refused tint leaves no colour entry at all, so this renderer goes on showing the
  // material's colour.
  EXPECT_FALSE(Block(first).HasColor(colorId));
  // The lock does not cover this call. It writes to the shared material, so it also changes
  // renderers whose engine was not asked, here the second one, whose red, green and blue stay at
  // 1.
  first->SetTintColorAlpha(0.3f);
  EXPECT_FLOAT_EQ(first->Renderer()->SharedMaterials().front()->GetColor(colorId).a, 0.3f);
  EXPECT_FLOAT_EQ(first->Renderer()->Tint().a, 0.3f);
  EXPECT_FLOAT_EQ(second->Renderer()->Tint().a, 0.3f);
  EXPECT_EQ(second->Renderer()->Tint(), (Color{1, 1, 1, 0.3f}));
  // A renderer with its own colour shows its own.
  second->SetTintColor({0, 0, 1, 1});
  // The colour in the renderer's own block wins over the material, alpha included: 1 is shown, not
  // the shared 0.3.
  EXPECT_EQ(second->Renderer()->Tint(), (Color{0, 0, 1, 1}));
}

TEST_F(SkeletalGraphicEngineTest, BlockWritesBeforeInitializeAreRefusedAndLogged) {
  engine::GameObject* object = Critter();
  object->SetActive(true);
  auto* e = object->AddComponent<SkeletalGraphicEngine>();
  // The renderer is assigned by hand, so the refusal below comes from the missing Initialize and
  // not from a missing renderer.
  e->SetRenderer(object->GetComponentInChildren<engine::skeleton::SkeletonRenderer>());
  LogCapture log;
  e->SetFlashAmount(1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "used before Initialize"));
  EXPECT_FALSE(Block(e).HasFloat(flashId));
}

TEST_F(SkeletalGraphicEngineTest, ANewAssetRebuildsTheSkeleton) {
  SkeletalGraphicEngine* e = Engine();
  e->SetGraphicAlpha(0.5f);
  // The alpha of 0.5 belonged to the old skeleton and is lost with it. Code that changes the asset
  // has to set the alpha again afterwards.
  e->SetSkeletonDataAsset(asset);
  EXPECT_FLOAT_EQ(e->GraphicAlpha(), 1.0f); // a fresh skeleton
}

TEST_F(SkeletalGraphicEngineTest, TheTemplateEntryNamesItsComponentsAndLock) {
  engine::skeleton::RegisterSkeletonComponents();
  actors::RegisterActorComponents();
  // The component names the child Art, which comes later in the template, so the names can be
  // resolved only once the children exist.
  auto templ = engine::Template::Parse(nlohmann::json::parse(R"({"name": "Cat", "components": [
        {"type": "SkeletalGraphicEngine", "skeletonAnimation": "Art", "renderer": "Art", "lockColor": true}],
        "children": [{"name": "Art", "components": [{"type": "SkeletonAnimation", "skeletonData": "Skeletons/Critter"}]}]})"),
                                       "test");
  ASSERT_TRUE(templ);
  LogCapture log;
  engine::GameObject* cat = engine::Templates::Instantiate(*templ);
  ASSERT_TRUE(cat);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  auto* e = cat->GetComponent<SkeletalGraphicEngine>();
  // The warnings are counted before and after this call, so neither building the object nor
  // initializing the engine may complain about the names.
  e->Initialize();
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  EXPECT_TRUE(e->LockColor());
  EXPECT_EQ(e->SkeletonAnimation(), SkeletonOf(cat));
  // Both fields name the same child. The renderer found there has to be the one that the skeleton
  // animation itself uses.
  EXPECT_EQ(e->Renderer(), SkeletonOf(cat)->Renderer());

  // Here the child exists but carries no renderer, so the name is found and the component is not.
  // The object is still built; the engine warns with the field and the child's name and keeps a
  // null renderer.
  auto wrong = engine::Template::Parse(nlohmann::json::parse(R"({"name": "Dog", "components": [
        {"type": "SkeletalGraphicEngine", "renderer": "Empty"}], "children": [{"name": "Empty"}]})"),
                                       "wrong");
  engine::GameObject* dog = engine::Templates::Instantiate(*wrong);
  ASSERT_TRUE(dog);
  dog->GetComponent<SkeletalGraphicEngine>()->Initialize();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"renderer\" names Empty, which has no"));
  EXPECT_EQ(dog->GetComponent<SkeletalGraphicEngine>()->Renderer(), nullptr);
}

} // namespace
} // namespace actortest
