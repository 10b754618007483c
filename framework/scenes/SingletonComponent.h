#pragma once

#include "engine/core/Component.h"
#include "framework/scenes/BasicSingleton.h"

namespace framework {

// Base of a component of which one instance is reached from anywhere by its type:
// `class PoolManager : public SingletonComponent<PoolManager>`. Instance() answers null,
// without a log, when there is none and no auto-create template.
template <class T> class SingletonComponent : public BasicSingleton<T, engine::Component, false> {
protected:
  SingletonComponent() = default;
};

} // namespace framework
