#pragma once

#include <string>

namespace framework {

// A sheet record that is looked up by its row id.
class IRowData {
public:
  virtual ~IRowData() = default;
  virtual const std::string& Id() const = 0;
};

} // namespace framework
