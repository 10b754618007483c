/*
 * Pairs a class name with its list of ids, and throws std::invalid_argument from the constructor
 * when the name is empty or the list is absent.
 */
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tools::sheetids {

// A generated class name with its ids, checked for presence when made.
class SheetDataIdGeneratorCode {
public:
  SheetDataIdGeneratorCode(std::string generatedClassName, std::optional<std::vector<std::string>> ids)
      : generatedClassName_(std::move(generatedClassName)) {
    if (generatedClassName_.empty()) throw std::invalid_argument("generatedClassName");
    // Only an absent list is refused; an empty one passes, so Ids() may hold nothing.
    if (!ids) throw std::invalid_argument("ids cannot be null!");
    ids_ = std::move(*ids);
  }

  const std::string& GeneratedClassName() const { return generatedClassName_; }
  const std::vector<std::string>& Ids() const { return ids_; }

private:
  std::string generatedClassName_;
  std::vector<std::string> ids_;
};

} // namespace tools::sheetids
