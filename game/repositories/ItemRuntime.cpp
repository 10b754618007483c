/*
 * Builds the skin and pet runtimes, each taking shared ownership of its sheet row.
 */
#include "game/repositories/ItemRuntime.h"

#include <utility>

namespace game {

SkinRuntime::SkinRuntime(std::shared_ptr<const SkinData> skinData) : skinData_(std::move(skinData)) {}

PetRuntime::PetRuntime(std::shared_ptr<const PetData> petData) : petData_(std::move(petData)) {}

} // namespace game
