#pragma once

namespace framework {

// A component that may take part in the scene-singleton mechanism.
class ISingletonComponent {
public:
  virtual ~ISingletonComponent() = default;
  virtual bool isSingletonObject() const = 0;
};

} // namespace framework
