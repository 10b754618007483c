#include "actors/core/ActorComponents.h"

#include <map>

#include "actors/animation/SkeletalAnimationEngine.h"
#include "actors/core/Actor.h"
#include "actors/graphic/SkeletalGraphicEngine.h"
#include "engine/templates/ComponentRegistry.h"

namespace actors {
namespace {

std::map<std::string, std::type_index, std::less<>>& StateTypes() {
  static std::map<std::string, std::type_index, std::less<>> types;
  return types;
}

} // namespace

void RegisterActorComponents() {
  auto& registry = engine::ComponentRegistry::Global();
  if (!registry.Contains("Actor")) registry.Register<Actor>("Actor", &Actor::ReadFields);
  if (!registry.Contains("SkeletalAnimationEngine")) {
    registry.Register<SkeletalAnimationEngine>("SkeletalAnimationEngine", &SkeletalAnimationEngine::ReadFields);
  }
  if (!registry.Contains("SkeletalGraphicEngine")) {
    registry.Register<SkeletalGraphicEngine>("SkeletalGraphicEngine", &SkeletalGraphicEngine::ReadFields);
  }
}

void RegisterActorStateType(std::string name, std::type_index type) {
  StateTypes().insert_or_assign(std::move(name), type);
}

std::optional<std::type_index> FindActorStateType(std::string_view name) {
  auto& types = StateTypes();
  auto it = types.find(name);
  if (it == types.end()) return std::nullopt;
  return it->second;
}

} // namespace actors
