#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/async/WorkScope.h"

namespace engine {

// Ends one event subscription when it goes out of scope (or on Reset); Detach keeps the
// handler for the event's whole life. Safe to outlive the event.
class Subscription {
public:
  Subscription() = default;
  explicit Subscription(std::function<void()> remove) : remove_(std::move(remove)) {}
  Subscription(Subscription&& other) noexcept : remove_(std::exchange(other.remove_, {})) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      remove_ = std::exchange(other.remove_, {});
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (auto remove = std::exchange(remove_, {})) remove();
  }
  void Detach() { remove_ = {}; }
  bool Active() const { return static_cast<bool>(remove_); }

private:
  std::function<void()> remove_;
};

// A multicast event. Dispatch walks a snapshot: a handler may unsubscribe itself or
// others (those removed are not called later in the same dispatch) or subscribe new
// ones (called from the next dispatch on). A handler subscribed inside a work scope that
// binds handlers (a level's) belongs to it: it runs in that scope, and once the scope
// has ended it is dropped instead of called. Other handlers run in the root scope.
template <class... Args> class Event {
public:
  using Handler = std::function<void(Args...)>;

  Event() : slots_(std::make_shared<Slots>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    const std::uint64_t id = slots_->nextId++;
    slots_->items.push_back({id, std::make_shared<Handler>(std::move(handler)), detail::BindingScope()});
    std::weak_ptr<Slots> weak = slots_;
    return Subscription([weak, id] {
      if (auto slots = weak.lock()) slots->Remove(id);
    });
  }

  void Invoke(Args... args) const {
    auto snapshot = slots_->items;
    for (const auto& item : snapshot) {
      if (!slots_->Contains(item.id)) continue;
      if (detail::ScopeEnded(item.scope)) {
        slots_->Remove(item.id);
        continue;
      }
      ScopeGuard scope(item.scope);
      (*item.handler)(args...);
    }
  }

  std::size_t Count() const { return slots_->items.size(); }
  void Clear() { slots_->items.clear(); }

private:
  struct Item {
    std::uint64_t id;
    std::shared_ptr<Handler> handler;
    std::shared_ptr<detail::ScopeState> scope;
  };
  struct Slots {
    std::vector<Item> items;
    std::uint64_t nextId = 1;
    void Remove(std::uint64_t id) {
      std::erase_if(items, [id](const Item& i) { return i.id == id; });
    }
    bool Contains(std::uint64_t id) const {
      for (const auto& i : items) {
        if (i.id == id) return true;
      }
      return false;
    }
  };
  std::shared_ptr<Slots> slots_;
};

} // namespace engine
