#pragma once

#include <string_view>

#include "framework/data/RSDTypeRegistry.h"

namespace framework {

// Turns a cell's text into a member value.
class IRSDConverter {
public:
  virtual ~IRSDConverter() = default;
  virtual RSDValue Convert(std::string_view text, const RSDMemberType& type) = 0;
};

// The sheet reader's usual converter. Empty text gives the member type's default; text stays
// as it is; a list or array cell loses every blank and is split at ','; numbers are read with
// "." as the decimal point and must fill the cell and the member's range; booleans and
// enumeration member names in any letter case. Text that does not convert gives the default.
// A member type it cannot convert logs a warning and gets the default.
class RSDConverterDefault : public IRSDConverter {
public:
  RSDValue Convert(std::string_view text, const RSDMemberType& type) override;
};

// Explicit parsing only: as the default converter for text, bool, 16/32/64-bit integers,
// float, double, enumerations and lists; every other member type silently gets its default.
class RSDConverterAOT : public IRSDConverter {
public:
  RSDValue Convert(std::string_view text, const RSDMemberType& type) override;
};

} // namespace framework
