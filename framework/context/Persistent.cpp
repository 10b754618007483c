/*
 * Marks the whole owning object on Awake to outlive scene loads.
 */
#include "framework/context/Persistent.h"

#include "engine/core/SceneManager.h"

namespace framework {

void Persistent::Awake() { engine::DontDestroyOnLoad(Owner()); }

} // namespace framework
