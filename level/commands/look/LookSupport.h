#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/GameObject.h"
#include "level/runtime/actors/IActor.h"
#include "level/runtime/world/World.h"

namespace level::commands::look {

// The first T on the actor's object or its active descendants (the object first, then
// depth first); null when there is none.
template <class T> T* FirstInActor(level::IActor& actor) {
  engine::GameObject* object = actor.SceneObject();
  return object ? object->GetComponentInChildren<T>() : nullptr;
}

// Waits for the flag as WaitForFlag does, but a cancel or a fault comes back from the
// co_await instead of being thrown, so that the command can put its things back first.
class CatchingFlagWait {
public:
  CatchingFlagWait(std::weak_ptr<const bool> flag, engine::CancellationToken token)
      : wait_(engine::WaitForFlag(std::move(flag), std::move(token))) {}

  bool await_ready() const noexcept { return Awaiter().await_ready(); }
  template <class P> void await_suspend(std::coroutine_handle<P> h) const { Awaiter().await_suspend(h); }
  std::exception_ptr await_resume() const noexcept {
    try {
      Awaiter().await_resume();
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  }

private:
  engine::Task<void>::Awaiter Awaiter() const { return wait_.operator co_await(); }

  engine::Task<void> wait_;
};

} // namespace level::commands::look
