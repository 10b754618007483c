#pragma once

namespace framework {

// One step of a version's loader: applies the root to the context. `firstLoad` is true
// when no file existed and the root is a fresh one.
template <class T, class TK> class ILoadStrategy {
public:
  virtual ~ILoadStrategy() = default;
  virtual void Load(int version, T& root, TK& context, bool firstLoad) = 0;
};

} // namespace framework
