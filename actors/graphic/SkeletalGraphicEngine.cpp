/*
 * Applies an actor's visual changes to its skeleton and renderer by three routes. Overall alpha is
 * written to the skeleton's colour, while flash, black tint and tint colour go through the
 * property block by way of EditBlock. Tint alpha and the data asset bypass the block and act on
 * the shared material and the animation component. Initialize finds the components that were not
 * authored and creates the block, so it must come before the block operations.
 */
#include "actors/graphic/SkeletalGraphicEngine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonDataAsset.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/templates/ComponentFields.h"

namespace actors {
namespace {

struct PropertyIds {
  int flashAmount = engine::Material::PropertyToId("_FlashAmount");
  int color = engine::Material::PropertyToId("_Color");
  int tintBlack = engine::Material::PropertyToId("_TintBlack");
};

// The ids are looked up at the first call, not at program start, and kept from then on.
const PropertyIds& Ids() {
  static const PropertyIds ids;
  return ids;
}

} // namespace

void SkeletalGraphicEngine::Initialize() {
  // Authored ones first; else the first on this object or below.
  if (!skeletonAnimation_.Get()) {
    skeletonAnimation_.Set(Owner()->GetComponentInChildren<engine::skeleton::SkeletonAnimation>(true));
  }
  if (!renderer_.Get()) renderer_.Set(Owner()->GetComponentInChildren<engine::skeleton::SkeletonRenderer>(true));
  propBlock_ = std::make_unique<engine::MaterialPropertyBlock>();
}

// The block is refilled from the renderer before each change, because writing back only our own
// copy would undo properties set on the renderer in the meantime. Callers drop the result, so a
// failed edit shows only as a warning in the log.
template <class Change> bool SkeletalGraphicEngine::EditBlock(Change change) {
  engine::skeleton::SkeletonRenderer* renderer = renderer_.Get();
  if (!propBlock_ || !renderer) {
    engine::Log::Warning("SkeletalGraphicEngine on " + Owner()->Name() +
                         (propBlock_ ? " has no renderer" : " is used before Initialize"));
    return false;
  }
  renderer->GetPropertyBlock(*propBlock_);
  change(*propBlock_);
  renderer->SetPropertyBlock(*propBlock_);
  return true;
}

float SkeletalGraphicEngine::GraphicAlpha() const {
  const auto* animation = skeletonAnimation_.Peek();
  const auto* skeleton = animation ? animation->GetSkeleton() : nullptr;
  return skeleton ? skeleton->GetColor().a : 0.0f;
}

// The colour is read, changed and written back whole so that red, green and blue stay as they are.
// Without a skeleton the value is dropped, not remembered for later.
void SkeletalGraphicEngine::SetGraphicAlpha(float a) {
  auto* animation = skeletonAnimation_.Peek();
  auto* skeleton = animation ? animation->GetSkeleton() : nullptr;
  if (!skeleton) return;
  engine::Color color = skeleton->GetColor();
  color.a = a;
  skeleton->SetColor(color);
}

void SkeletalGraphicEngine::SetActiveRenderer(bool active) {
  if (auto* renderer = renderer_.Get()) renderer->SetEnabled(active);
}

void SkeletalGraphicEngine::SetFlashAmount(float amount) {
  (void)EditBlock([amount](engine::MaterialPropertyBlock& block) { block.SetFloat(Ids().flashAmount, amount); });
}

void SkeletalGraphicEngine::SetActiveTintBlack(bool active) {
  (void)EditBlock([active](engine::MaterialPropertyBlock& block) { block.SetInt(Ids().tintBlack, active ? 1 : 0); });
}

void SkeletalGraphicEngine::SetTintColor(engine::Color color) {
  if (lockColor_) return;
  (void)EditBlock([color](engine::MaterialPropertyBlock& block) { block.SetColor(Ids().color, color); });
}

// Only the first material is changed, and the colour is read from that material. A tint set
// earlier by SetTintColor lives in the property block and is not consulted here.
void SkeletalGraphicEngine::SetTintColorAlpha(float a) {
  auto* renderer = renderer_.Get();
  if (!renderer) return;
  const auto& materials = renderer->SharedMaterials();
  if (materials.empty() || !materials.front()) return;
  engine::Material& material = *materials.front();
  engine::Color color = material.GetColor(Ids().color);
  color.a = a;
  material.SetColor(Ids().color, color);
}

// The asset has to be in place before the forced Initialize, which rebuilds from it. Without an
// animation component the asset is not kept.
void SkeletalGraphicEngine::SetSkeletonDataAsset(std::shared_ptr<engine::skeleton::SkeletonDataAsset> asset) {
  auto* animation = skeletonAnimation_.Peek();
  if (!animation) return;
  animation->SetSkeletonDataAsset(std::move(asset));
  animation->Initialize(true);
}

void SkeletalGraphicEngine::ReadFields(SkeletalGraphicEngine& engine, engine::ComponentFields& f) {
  (void)engine.skeletonAnimation_.Read(f, "skeletonAnimation");
  (void)engine.renderer_.Read(f, "renderer");
  // Read into a local first, so the stored lock changes only when the field was actually read.
  bool lock = false;
  if (f.Read("lockColor", lock)) engine.lockColor_ = lock;
}

} // namespace actors
