/*
 * Fills an actor factory with sets of builders and registers component types. Each set function
 * makes new builders and returns the factory it was given, so calls can be chained. Rows pick a
 * builder by its id, so a new kind has to be added to each set whose levels use it.
 */
#include "level/runtime/actors/builders/LevelBuilders.h"

#include <memory>

#include "level/runtime/actors/animators/AnimDebugger.h"
#include "level/runtime/actors/builders/BridgeBuilder.h"
#include "level/runtime/actors/builders/CameraBuilder.h"
#include "level/runtime/actors/builders/PrefabBuilder.h"
#include "level/runtime/actors/builders/RawActorBuilder.h"
#include "level/runtime/actors/builders/SkeletalActorBuilder.h"
#include "level/runtime/actors/builders/SpriteActorBuilder.h"
#include "level/runtime/actors/builders/TemplateBuilders.h"
#include "level/runtime/world/SkeletalWorldView.h"

namespace level {

// The camera may be null: the camera builder then logs an error and makes its actor on a new
// object.
ActorFactory& RegisterLevelBuilders(ActorFactory& factory, engine::Camera* camera) {
  return factory.AddBuilder(std::make_shared<SkeletalActorBuilder>())
      .AddBuilder(std::make_shared<RawActorBuilder>())
      .AddBuilder(std::make_shared<SpriteActorBuilder>())
      .AddBuilder(std::make_shared<ScannerActorBuilder>())
      .AddBuilder(std::make_shared<DialogBuilder>())
      .AddBuilder(std::make_shared<EraserBuilder>())
      .AddBuilder(std::make_shared<OverlayImageBuilder>())
      .AddBuilder(std::make_shared<ChatBuilder>())
      .AddBuilder(std::make_shared<CameraBuilder>(camera))
      .AddBuilder(std::make_shared<ConnectPointsBuilder>())
      .AddBuilder(std::make_shared<HintBuilder>())
      .AddBuilder(std::make_shared<PrefabBuilder>())
      .AddBuilder(std::make_shared<AimBuilder>())
      .AddBuilder(std::make_shared<BridgeBuilder>())
      .AddBuilder(std::make_shared<ABOptionsBuilder>());
}

// A smaller set: unless added elsewhere, a row asking for "Bridge" gets null from GetBuilder here.
ActorFactory& RegisterMansionIntroBuilders(ActorFactory& factory, engine::Camera* camera) {
  return factory.AddBuilder(std::make_shared<SkeletalActorBuilder>())
      .AddBuilder(std::make_shared<RawActorBuilder>())
      .AddBuilder(std::make_shared<SpriteActorBuilder>())
      .AddBuilder(std::make_shared<DialogBuilder>())
      .AddBuilder(std::make_shared<CameraBuilder>(camera));
}

// Belongs before the loading of templates that name these components, the order MockAnimator also
// keeps for its label.
void RegisterLevelActorComponents() {
  RegisterAnimDebugger();
  RegisterSkeletalWorldView();
}

} // namespace level
