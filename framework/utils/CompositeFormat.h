#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace framework {

// One parameter of a composite format. Text is kept as text; numbers keep their kind, so a
// float prints as a float ("0.1") and an integer never gains a decimal point.
class FormatArg {
public:
  using Value = std::variant<std::string, std::int64_t, std::uint64_t, double, float, bool>;

  FormatArg(const char* text) : value_(std::string(text ? text : "")) {}
  FormatArg(std::string text) : value_(std::move(text)) {}
  FormatArg(std::string_view text) : value_(std::string(text)) {}
  FormatArg(bool value) : value_(value) {}
  FormatArg(int value) : value_(static_cast<std::int64_t>(value)) {}
  FormatArg(long value) : value_(static_cast<std::int64_t>(value)) {}
  FormatArg(long long value) : value_(static_cast<std::int64_t>(value)) {}
  FormatArg(unsigned value) : value_(static_cast<std::uint64_t>(value)) {}
  FormatArg(unsigned long value) : value_(static_cast<std::uint64_t>(value)) {}
  FormatArg(unsigned long long value) : value_(static_cast<std::uint64_t>(value)) {}
  FormatArg(float value) : value_(value) {}
  FormatArg(double value) : value_(value) {}

  const Value& Get() const { return value_; }
  // The plain text form ("True" for true, shortest digits for numbers).
  std::string ToText() const;

private:
  Value value_;
};

// Composite formatting of texts that come from data ("Won {0} coins"): {index[,alignment]
// [:format]} items, "{{" and "}}" for literal braces. Data never reaches printf or
// std::vformat. Numeric formats: D[n], F[n], N[n] and zero patterns such as "0" or "00.0";
// any other format string prints the plain text form.
class CompositeFormat {
public:
  static constexpr int kMaxAlignment = 1000;

  // Nothing when the format is malformed or names a missing parameter.
  [[nodiscard]] static std::optional<std::string> TryFormat(std::string_view format,
                                                            const std::vector<FormatArg>& args);
  // As TryFormat; on bad input logs an error and answers the format text unchanged.
  static std::string Format(std::string_view format, const std::vector<FormatArg>& args);
};

} // namespace framework
