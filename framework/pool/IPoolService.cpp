/*
 * Logs a spawned instance that lacks the requested component, just before ComponentOf despawns it.
 */
#include "framework/pool/IPoolService.h"

#include "engine/core/Log.h"

namespace framework {

void IPoolService::LogMissingComponent(const engine::GameObject& instance, const std::string& typeName) {
  engine::Log::Error("Spawn: '" + instance.Name() + "' has no " + typeName + "; it is despawned again");
}

} // namespace framework
