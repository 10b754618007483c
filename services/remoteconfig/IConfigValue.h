#pragma once

#include <string>

namespace services {

// A typed view of one remote-configuration value.
class IConfigValue {
public:
  virtual ~IConfigValue() = default;
  virtual float Float() const = 0;
  virtual int Int() const = 0;
  virtual std::string String() const = 0;
  virtual bool Boolean() const = 0;
};

} // namespace services
