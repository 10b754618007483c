/*
 * Reads template references out of component fields and puts pooled effects on UI roots. Both
 * functions tell failure through the return value, so a caller can carry on without the template
 * or the effect.
 */
#include "screens/levelcomplete/ResultScreenParts.h"

#include "engine/core/Math.h"
#include "framework/ServiceLocator.h"
#include "framework/pool/IPoolService.h"
#include "framework/utils/TransformExtension.h"

namespace screens {

bool ReadTemplateField(engine::ComponentFields& fields, std::string_view key, engine::TemplateRef& out) {
  std::string path;
  if (!fields.Read(key, path)) return false;
  // Loaded into a local first, so `out` keeps its earlier value when the path names nothing.
  engine::TemplateRef loaded = engine::Templates::Load(path);
  if (!loaded) {
    fields.Warn("\"" + std::string(key) + "\" names no template: " + path);
    return false;
  }
  out = std::move(loaded);
  return true;
}

engine::GameObject* SpawnEffectAt(const engine::TemplateRef& effect, engine::Transform* root) {
  if (!effect || !root) return nullptr;
  auto pool = framework::ServiceLocator::GetService<framework::IPoolService>();
  if (!pool) return nullptr;
  engine::GameObject* instance = pool->Spawn(effect, root->Position(), engine::Quat::Identity());
  if (!instance) return nullptr;
  framework::TransformExtension::SetParentUI(*instance->GetTransform(), root);
  return instance;
}

} // namespace screens
