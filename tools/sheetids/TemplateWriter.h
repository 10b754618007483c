#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tools::sheetids {

// A text buffer for generated source: lines end in CR LF, and text that starts a line gets
// the indents pushed so far. Empty lines stay empty.
class TemplateWriter {
public:
  static constexpr std::string_view LineEnd = "\r\n";

  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});
  void PushIndent(std::string indent) { indents_.push_back(std::move(indent)); }
  void PopIndent() {
    if (!indents_.empty()) indents_.pop_back();
  }

  const std::string& Text() const { return text_; }

private:
  std::string text_;
  std::vector<std::string> indents_;
  bool atLineStart_ = true;
};

} // namespace tools::sheetids
