#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace framework {

// A growing list of reusable items, each either free or handed out. Items are known by
// a key taken once, when the item is made (an item may stop being valid later, as a
// destroyed object does, and still has to be found).
template <class T, class Key = T> class ObjectPool {
public:
  using Factory = std::function<T()>;
  using KeyOf = std::function<Key(const T&)>;

  struct Container {
    T item;
    Key key;
    bool Used = false;
  };

  // Makes `initialSize` items at once.
  ObjectPool(Factory factory, KeyOf keyOf, int initialSize)
      : factoryFunc_(std::move(factory)), keyOf_(std::move(keyOf)) {
    for (int i = 0; i < initialSize; ++i)
      CreateContainer();
  }

  // The next free item, now handed out. The search starts just after the last item
  // handed out and wraps around once; when nothing is free a new item is made and
  // appended, so the pool grows without limit.
  T GetItem() {
    std::size_t index = list_.size();
    for (std::size_t step = 0; step < list_.size(); ++step) {
      std::size_t candidate = (lastIndex_ + 1 + step) % list_.size();
      if (!list_[candidate].Used) {
        index = candidate;
        break;
      }
    }
    if (index == list_.size()) CreateContainer();
    Container& container = list_[index];
    container.Used = true;
    lastIndex_ = index;
    lookup_[container.key] = index;
    return container.item;
  }

  // False when the pool did not hand out an item with this key.
  bool ReleaseItem(const Key& key) {
    auto it = lookup_.find(key);
    if (it == lookup_.end()) return false;
    list_[it->second].Used = false;
    lookup_.erase(it);
    return true;
  }

  bool IsHandedOut(const Key& key) const { return lookup_.contains(key); }
  std::size_t Count() const { return list_.size(); }
  std::size_t CountUsed() const {
    std::size_t used = 0;
    for (const Container& container : list_)
      used += container.Used ? 1 : 0;
    return used;
  }
  const std::vector<Container>& Containers() const { return list_; }

private:
  void CreateContainer() {
    T item = factoryFunc_();
    Key key = keyOf_(item);
    list_.push_back(Container{std::move(item), std::move(key), false});
  }

  std::vector<Container> list_;
  std::unordered_map<Key, std::size_t> lookup_;
  Factory factoryFunc_;
  KeyOf keyOf_;
  // Wraps to 0, so the first search begins at the first item.
  std::size_t lastIndex_ = static_cast<std::size_t>(-1);
};

} // namespace framework
