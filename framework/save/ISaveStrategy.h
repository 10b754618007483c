#pragma once

namespace framework {

// One step of a version's saver: copies context state into the root.
template <class T, class K> class ISaveStrategy {
public:
  virtual ~ISaveStrategy() = default;
  virtual void Save(int version, T& root, K& context) = 0;
};

} // namespace framework
