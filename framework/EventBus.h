#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/async/WorkScope.h"
#include "framework/Callback.h"

namespace framework {

// Adding or removing a listener went wrong (mixed signatures, removing what was never added).
class ListenerException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A broadcast's argument types do not match the listeners of its key.
class BroadcastException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

namespace detail {

// Broadcast arguments are matched as values, and every kind of text counts as std::string,
// so Broadcast(key, "text") reaches Callback<std::string> listeners.
template <class T> struct BusArg { using type = T; };
template <> struct BusArg<const char*> { using type = std::string; };
template <> struct BusArg<char*> { using type = std::string; };
template <> struct BusArg<std::string_view> { using type = std::string; };

template <class T> using BusArgT = typename BusArg<std::decay_t<T>>::type;

// Passes an argument that already has its bus type by reference, converts the others.
template <class T> decltype(auto) ToBusArg(T&& arg) {
  if constexpr (std::is_same_v<std::decay_t<T>, BusArgT<T>>) {
    return static_cast<const std::decay_t<T>&>(arg);
  } else {
    return BusArgT<T>(std::forward<T>(arg));
  }
}

} // namespace detail

// String-keyed publish and subscribe with zero to five arguments, on the main thread only.
// Scene listeners live until the next Cleanup(false) (every scene exit); permanent listeners
// until Cleanup(true). A key's list in one table holds handlers of a single signature.
class EventBus {
public:
  static constexpr std::size_t kMaxArguments = 5;

  template <class... Args>
  static void AddListener(std::string_view eventType, const Callback<Args...>& handler, bool permanent = false);

  template <class... Params>
  static void AddListener(std::string_view eventType, void (*handler)(Params...), bool permanent = false) {
    AddListener(eventType, Callback<std::decay_t<Params>...>(handler), permanent);
  }

  // Removes the last occurrence of the handler; a handler that is not there changes nothing.
  template <class... Args>
  static void RemoveListener(std::string_view eventType, const Callback<Args...>& handler, bool permanent = false);

  template <class... Params>
  static void RemoveListener(std::string_view eventType, void (*handler)(Params...), bool permanent = false) {
    RemoveListener(eventType, Callback<std::decay_t<Params>...>(handler), permanent);
  }

  // Scene listeners first, then permanent ones, each in order of registration. Arguments are
  // matched by their decayed type, text as std::string: pass 1.0f, not 1, to a float listener.
  template <class... Ts> static void Broadcast(std::string_view eventType, Ts&&... args) {
    static_assert(sizeof...(Ts) <= kMaxArguments, "the event bus carries at most five arguments");
    Dispatch<detail::BusArgT<Ts>...>(eventType, detail::ToBusArg(std::forward<Ts>(args))...);
  }

  static void Cleanup(bool includePermanent);

  // Dumps the scene table to the info log.
  static void PrintEventTable();

private:
  struct HandlerListBase {
    virtual ~HandlerListBase() = default;
    virtual std::size_t Size() const = 0;
  };

  // A listener added inside a work scope that binds handlers (a level's) runs in it and is
  // passed over once that scope has ended; the others run in the root scope.
  template <class... Args> struct Listener {
    Callback<Args...> handler;
    std::shared_ptr<engine::detail::ScopeState> scope;
  };

  template <class... Args> struct HandlerList final : HandlerListBase {
    std::vector<Listener<Args...>> items;
    // The scope-end count at the last sweep: with no scope ended since, nothing is to go, so
    // adding stays constant time however many listeners the key has.
    std::uint64_t sweptAtEnds = 0;
    std::size_t Size() const override { return items.size(); }
  };

  struct Entry {
    // Meaningful only while `list` is set; a key given only an empty handler has no list.
    std::type_index type{typeid(void)};
    std::string (*typeName)() = nullptr;
    // Shared with broadcasts in progress, which keep the list they started with.
    std::shared_ptr<HandlerListBase> list;
    std::uint64_t order = 0;
  };

  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };

  using Table = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

  static Table& SceneTable();
  static Table& PermanentTable();
  static Table& ChooseTable(bool permanent) { return permanent ? PermanentTable() : SceneTable(); }
  static Entry& FindOrCreate(Table& table, std::string_view eventType);

  static std::string AddMismatchMessage(std::string_view eventType, const std::string& current,
                                        const std::string& added);
  static std::string RemoveUnknownMessage(std::string_view eventType);
  static std::string RemoveEmptyMessage(std::string_view eventType);
  static std::string RemoveMismatchMessage(std::string_view eventType, const std::string& current,
                                           const std::string& removed);
  static std::string BroadcastMismatchMessage(std::string_view eventType);

  template <class... Args> static void Dispatch(std::string_view eventType, const Args&... args) {
    // The permanent table is looked up only now, so scene handlers can still change it.
    Invoke<Args...>(SceneTable(), eventType, args...);
    Invoke<Args...>(PermanentTable(), eventType, args...);
  }

  template <class... Args> static void Invoke(Table& table, std::string_view eventType, const Args&... args);
};

template <class... Args>
void EventBus::AddListener(std::string_view eventType, const Callback<Args...>& handler, bool permanent) {
  static_assert(sizeof...(Args) <= kMaxArguments, "the event bus carries at most five arguments");
  static_assert((std::is_same_v<Args, detail::BusArgT<Args>> && ...),
                "listeners take text as std::string: a broadcast never carries other text types");
  using List = HandlerList<Args...>;
  const std::type_index type(typeid(Callback<Args...>));

  Entry& entry = FindOrCreate(ChooseTable(permanent), eventType);
  const bool sameType = entry.list && entry.type == type;
  if (entry.list && !sameType) {
    throw ListenerException(AddMismatchMessage(eventType, entry.typeName(), Callback<Args...>::TypeName()));
  }
  // An empty handler only leaves the key behind, as a marker of the mistake.
  if (!handler) return;

  Listener<Args...> listener{handler, engine::detail::BindingScope()};
  // Listeners of an ended scope are never called again: they go as the next one comes, so a
  // key that every level listens to does not gather one more per level played.
  const auto ended = [](const Listener<Args...>& l) { return engine::detail::ScopeEnded(l.scope); };
  if (sameType && entry.list.use_count() == 1) {
    auto& list = static_cast<List&>(*entry.list);
    if (const std::uint64_t ends = engine::detail::ScopeEndCount(); list.sweptAtEnds != ends) {
      std::erase_if(list.items, ended);
      list.sweptAtEnds = ends;
    }
    list.items.push_back(std::move(listener));
    return;
  }
  auto fresh = std::make_shared<List>();
  if (sameType) {
    const auto& current = static_cast<const List&>(*entry.list).items;
    fresh->items.reserve(current.size() + 1);
    std::copy_if(current.begin(), current.end(), std::back_inserter(fresh->items),
                 [&ended](const Listener<Args...>& l) { return !ended(l); });
  }
  fresh->items.push_back(std::move(listener));
  fresh->sweptAtEnds = engine::detail::ScopeEndCount();
  entry.type = type;
  entry.typeName = &Callback<Args...>::TypeName;
  entry.list = std::move(fresh);
}

template <class... Args>
void EventBus::RemoveListener(std::string_view eventType, const Callback<Args...>& handler, bool permanent) {
  using List = HandlerList<Args...>;
  Table& table = ChooseTable(permanent);
  auto it = table.find(eventType);
  if (it == table.end()) throw ListenerException(RemoveUnknownMessage(eventType));
  Entry& entry = it->second;
  if (!entry.list) throw ListenerException(RemoveEmptyMessage(eventType));
  if (entry.type != std::type_index(typeid(Callback<Args...>))) {
    throw ListenerException(RemoveMismatchMessage(eventType, entry.typeName(), Callback<Args...>::TypeName()));
  }

  const auto& items = static_cast<const List&>(*entry.list).items;
  std::size_t index = items.size();
  while (index > 0 && !(items[index - 1].handler == handler))
    --index;
  if (index == 0) return;
  --index;

  if (items.size() == 1) {
    table.erase(it);
  } else if (entry.list.use_count() == 1) {
    auto& owned = static_cast<List&>(*entry.list).items;
    owned.erase(owned.begin() + static_cast<std::ptrdiff_t>(index));
  } else {
    auto fresh = std::make_shared<List>();
    fresh->items.reserve(items.size() - 1);
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i != index) fresh->items.push_back(items[i]);
    }
    entry.list = std::move(fresh);
  }
}

template <class... Args> void EventBus::Invoke(Table& table, std::string_view eventType, const Args&... args) {
  using List = HandlerList<Args...>;
  auto it = table.find(eventType);
  if (it == table.end()) return;
  const Entry& entry = it->second;
  if (!entry.list || entry.type != std::type_index(typeid(Callback<Args...>))) {
    throw BroadcastException(BroadcastMismatchMessage(eventType));
  }
  // Handlers may add, remove or clean up while we walk: the snapshot keeps this walk intact.
  const std::shared_ptr<const List> snapshot = std::static_pointer_cast<const List>(entry.list);
  for (const auto& listener : snapshot->items) {
    if (engine::detail::ScopeEnded(listener.scope)) continue;
    engine::ScopeGuard scope(listener.scope);
    listener.handler(args...);
  }
}

} // namespace framework
