/*
 * Turns cell text into member values through one switch on the member's kind, which calls itself
 * for the items of a list. Both public converters use it and differ in two points: the AOT flavour
 * refuses 8-bit integers and logs no warning. An empty RSDValue stands for the member's default,
 * so an empty cell and an unreadable number look alike to the caller.
 */
#include "framework/data/RSDConverter.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "framework/utils/InvariantNumber.h"
#include "framework/utils/StringExtensions.h"

namespace framework {
namespace {

using StringExtensions = ::framework::StringExtensions;
constexpr auto EqualsIgnoreAsciiCase = &StringExtensions::EqualsIgnoreAsciiCase;

// Parsing at the member's own width makes 300 fail for an 8-bit member instead of wrapping to 44.
// The result is then widened to one of the two 64-bit forms a value can hold.
template <class T> RSDValue ParseInteger(std::string_view text) {
  T value{};
  if (!InvariantNumber::TryParse(text, value)) return {};
  if constexpr (std::is_signed_v<T>) {
    return RSDValue{static_cast<std::int64_t>(value)};
  } else {
    return RSDValue{static_cast<std::uint64_t>(value)};
  }
}

template <class T> RSDValue ParseFloating(std::string_view text) {
  T value{};
  if (!InvariantNumber::TryParse(text, value)) return {};
  return RSDValue{static_cast<double>(value)};
}

RSDValue ParseEnum(std::string_view text, const RSDEnumInfo& info) {
  text = InvariantNumber::Trim(text);
  // An exact match first, so members that differ only in letter case stay apart.
  for (const auto& [name, value] : info.members) {
    if (name == text) return RSDValue{value};
  }
  // The first listed member wins here. With Red listed before RED, "RED" was already found by the
  // exact pass, while "red" gives Red.
  for (const auto& [name, value] : info.members) {
    if (EqualsIgnoreAsciiCase(name, text)) return RSDValue{value};
  }
  return {};
}

enum class Flavour { Default, AOT };

RSDValue ConvertCell(std::string_view text, const RSDMemberType& type, Flavour flavour) {
  if (text.empty()) return {};
  switch (type.kind) {
  case RSDTypeKind::Text: return RSDValue{std::string(text)};
  case RSDTypeKind::List: {
    if (!type.element) return {};
    std::string compact;
    compact.reserve(text.size());
    // Blanks inside an item go too: "Dark Blue, Red" gives DarkBlue and Red. Tabs stay.
    for (char c : text) {
      if (c != ' ') compact += c;
    }
    RSDValue::List items;
    std::size_t start = 0;
    // Each comma ends an item, even an empty one: "1,,3" gives three items, the middle one the
    // element's default, and "1," gives two.
    while (true) {
      std::size_t comma = compact.find(',', start);
      std::string_view item =
          std::string_view(compact).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      items.push_back(ConvertCell(item, *type.element, flavour));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    return RSDValue{std::move(items)};
  }
  case RSDTypeKind::Bool: {
    bool flag = false;
    // Unreadable text gives a stored false here, not the empty value.
    if (!InvariantNumber::TryParseBool(text, flag)) return RSDValue{false};
    return RSDValue{flag};
  }
  case RSDTypeKind::Int8:
    if (flavour == Flavour::AOT) return {};
    return ParseInteger<std::int8_t>(text);
  case RSDTypeKind::UInt8:
    if (flavour == Flavour::AOT) return {};
    return ParseInteger<std::uint8_t>(text);
  case RSDTypeKind::Int16: return ParseInteger<std::int16_t>(text);
  case RSDTypeKind::UInt16: return ParseInteger<std::uint16_t>(text);
  case RSDTypeKind::Int32: return ParseInteger<std::int32_t>(text);
  case RSDTypeKind::UInt32: return ParseInteger<std::uint32_t>(text);
  case RSDTypeKind::Int64: return ParseInteger<std::int64_t>(text);
  case RSDTypeKind::UInt64: return ParseInteger<std::uint64_t>(text);
  case RSDTypeKind::Float: return ParseFloating<float>(text);
  case RSDTypeKind::Double: return ParseFloating<double>(text);
  case RSDTypeKind::Enum:
    // An unregistered enumeration leaves the switch and reaches the warning below; an unknown
    // member name in a registered one gives the default without a log.
    if (const RSDEnumInfo* info = RSDTypeRegistry::FindEnum(type.enumType)) return ParseEnum(text, *info);
    break;
  case RSDTypeKind::Other: break;
  }
  if (flavour == Flavour::Default) {
    engine::Log::Warning("[RSDConverter] ConvertValue : Failed to find converter for '" + type.name + "'");
  }
  return {};
}

} // namespace

RSDValue RSDConverterDefault::Convert(std::string_view text, const RSDMemberType& type) {
  return ConvertCell(text, type, Flavour::Default);
}

RSDValue RSDConverterAOT::Convert(std::string_view text, const RSDMemberType& type) {
  return ConvertCell(text, type, Flavour::AOT);
}

} // namespace framework
