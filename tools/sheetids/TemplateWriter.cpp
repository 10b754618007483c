/*
 * Appends text to one buffer in pieces. atLineStart_ carries over between calls, so a line built
 * from several writes is indented once, when its first piece arrives.
 */
#include "sheetids/TemplateWriter.h"

namespace tools::sheetids {

void TemplateWriter::Write(std::string_view text) {
  while (!text.empty()) {
    if (atLineStart_) {
      for (const std::string& indent : indents_)
        text_ += indent;
      atLineStart_ = false;
    }
    const std::size_t newline = text.find('\n');
    if (newline == std::string_view::npos) {
      text_ += text;
      return;
    }
    text_ += text.substr(0, newline + 1);
    atLineStart_ = true;
    text.remove_prefix(newline + 1);
  }
}

void TemplateWriter::WriteLine(std::string_view text) {
  // Empty text never enters the loop in Write, so a blank line gets no indent.
  Write(text);
  text_ += LineEnd;
  atLineStart_ = true;
}

} // namespace tools::sheetids
