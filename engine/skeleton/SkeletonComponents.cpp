/*
 * Turns template fields into settings on the skeleton components and registers a builder for each
 * under its type name. The apply functions share one pattern: read the asset, set the plain
 * fields, then hand over the asset and initialize. A field that is not read leaves the component's
 * own value alone, so templates need to name only what differs. An asset that fails to load does
 * not stop the remaining fields from being applied.
 */
#include "engine/skeleton/SkeletonComponents.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/RenderExtrasComponents.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/ComponentRegistry.h"

namespace engine::skeleton {
namespace {

// V is the type the field is read as and must be named by the caller, since it cannot be deduced
// from the arguments. The setter runs only if the read succeeds: without a "loop" field SetLoop is
// not called and the value-initialized false never reaches the component.
template <class T, class V, class Setter> void Apply(ComponentFields& f, std::string_view key, T& target, Setter set) {
  V value{};
  if (f.Read(key, value)) (target.*set)(value);
}

// The asset at the field "skeletonData"; null (warned) when it does not load.
std::shared_ptr<SkeletonDataAsset> ReadAsset(ComponentFields& f) {
  std::string path;
  // An absent field gives null without a warning; only a path that was read but did not load
  // warns.
  if (!f.Read("skeletonData", path)) return nullptr;
  auto asset = SkeletonDataAsset::Load(path);
  if (!asset) f.Warn("skeleton data \"" + path + "\" did not load");
  return asset;
}

void ApplyRenderer(SkeletonRenderer& r, ComponentFields& f) {
  Apply<SkeletonRenderer, int>(f, "sortingOrder", r, &SkeletonRenderer::SetSortingOrder);
  std::string layer;
  if (f.Read("sortingLayerName", layer)) r.SetSortingLayerName(layer);
  SpriteMaskInteraction interaction{};
  if (ReadMaskInteraction(f, interaction)) r.SetMaskInteraction(interaction);
}

void ApplyAnimation(SkeletonAnimation& a, ComponentFields& f) {
  auto asset = ReadAsset(f);
  std::string text;
  if (f.Read("initialSkinName", text)) a.SetInitialSkinName(text);
  if (f.Read("animationName", text)) a.SetAnimationName(text);
  Apply<SkeletonAnimation, bool>(f, "loop", a, &SkeletonAnimation::SetLoop);
  Apply<SkeletonAnimation, float>(f, "timeScale", a, &SkeletonAnimation::SetTimeScale);
  Apply<SkeletonAnimation, bool>(f, "clearStateOnDisable", a, &SkeletonAnimation::SetClearStateOnDisable);
  // Renderer fields sit beside the animation's own, because the SkeletonAnimation constructor adds
  // a renderer to an object that has none.
  if (SkeletonRenderer* renderer = a.Renderer()) ApplyRenderer(*renderer, f);
  if (asset) {
    // Comes last because Initialize builds from the skin name, animation name and loop flag stored
    // above; started earlier, the skeleton would be built with the old values. Passing true
    // replaces an instance that was already built, which would otherwise be kept.
    a.SetSkeletonDataAsset(std::move(asset));
    a.Initialize(true);
  }
}

void ApplyGraphic(SkeletonGraphic& g, ComponentFields& f) {
  auto asset = ReadAsset(f);
  std::string text;
  if (f.Read("initialSkinName", text)) g.SetInitialSkinName(text);
  if (f.Read("startingAnimation", text)) g.SetStartingAnimation(text);
  Apply<SkeletonGraphic, bool>(f, "startingLoop", g, &SkeletonGraphic::SetStartingLoop);
  Apply<SkeletonGraphic, float>(f, "timeScale", g, &SkeletonGraphic::SetTimeScale);
  Apply<SkeletonGraphic, bool>(f, "unscaledTime", g, &SkeletonGraphic::SetUnscaledTime);
  Apply<SkeletonGraphic, Color>(f, "color", g, &SkeletonGraphic::SetColor);
  Apply<SkeletonGraphic, bool>(f, "raycastTarget", g, &SkeletonGraphic::SetRaycastTarget);
  // Without a loaded asset the graphic keeps the asset it had and is not initialized here, though
  // the fields above still apply.
  if (asset) {
    g.SetSkeletonDataAsset(std::move(asset));
    g.Initialize(true);
  }
}

void ApplyFollower(BoneFollower& b, ComponentFields& f) {
  Ref<GameObject> object;
  // The component is looked up on the named object itself. If that object has none, or no object
  // was read, the follower's skeleton is not set, and it falls back to the nearest
  // SkeletonAnimation at or above its own object.
  if (f.Read("skeleton", object) && object) {
    if (auto* animation = object->GetComponent<SkeletonAnimation>())
      b.SetSkeletonAnimation(animation);
    else
      f.Warn("\"skeleton\" names an object without a SkeletonAnimation");
  }
  std::string bone;
  if (f.Read("boneName", bone)) b.SetBoneName(bone);
  Apply<BoneFollower, bool>(f, "followPosition", b, &BoneFollower::SetFollowPosition);
  Apply<BoneFollower, bool>(f, "followRotation", b, &BoneFollower::SetFollowRotation);
  Apply<BoneFollower, bool>(f, "followScale", b, &BoneFollower::SetFollowScale);
}

} // namespace

void RegisterSkeletonComponents() {
  auto& registry = ComponentRegistry::Global();
  if (!registry.Contains("SkeletonAnimation")) {
    registry.Register<SkeletonAnimation>("SkeletonAnimation", ApplyAnimation);
  }
  if (!registry.Contains("SkeletonRenderer")) {
    // Needs its own builder because a SkeletonAnimation on the same object may already have added
    // the renderer. Reusing that one applies the fields to the renderer in use instead of adding a
    // second.
    registry.Register("SkeletonRenderer", [](GameObject& object, ComponentFields& fields) -> Component* {
      SkeletonRenderer* renderer = object.GetComponent<SkeletonRenderer>();
      if (!renderer) renderer = object.AddComponent<SkeletonRenderer>();
      if (renderer) ApplyRenderer(*renderer, fields);
      return renderer;
    });
  }
  if (!registry.Contains("SkeletonGraphic")) registry.Register<SkeletonGraphic>("SkeletonGraphic", ApplyGraphic);
  if (!registry.Contains("BoneFollower")) registry.Register<BoneFollower>("BoneFollower", ApplyFollower);
  if (!registry.Contains("BoneFollowerUtility")) registry.Register<BoneFollowerUtility>("BoneFollowerUtility");
}

} // namespace engine::skeleton
