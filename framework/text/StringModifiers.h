#pragma once

#include <string>
#include <utility>

#include "framework/text/BaseStringModifier.h"

namespace framework {

// Case rules here are TextCase's: the game uses no locale, so the culture-bound and the
// culture-free forms of a modifier give the same text.

class AppendModifier final : public BaseStringModifier {
public:
  const std::string& AppendedText() const { return _text; }
  void SetAppendedText(std::string text) { _text = std::move(text); }
  std::string Processing(const std::string& text) const override { return text + _text; }

private:
  std::string _text;
};

class PrefixModifier final : public BaseStringModifier {
public:
  const std::string& Prefix() const { return _prefix; }
  void SetPrefix(std::string prefix) { _prefix = std::move(prefix); }
  std::string Processing(const std::string& text) const override { return _prefix + text; }

private:
  std::string _prefix;
};

class UpperCaseModifier final : public BaseStringModifier {
public:
  bool Invariant() const { return _invariant; }
  void SetInvariant(bool invariant) { _invariant = invariant; }
  std::string Processing(const std::string& text) const override;

private:
  bool _invariant = false;
};

// "hELLO wORLD" -> "Hello World".
class TitleCaseModifier final : public BaseStringModifier {
public:
  std::string Processing(const std::string& text) const override;
};

// "hELLO wORLD" -> "Hello world".
class FirstCharUpperModifier final : public BaseStringModifier {
public:
  std::string Processing(const std::string& text) const override;
};

} // namespace framework
