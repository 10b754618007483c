#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace game {

// Sheet records by id; iteration keeps the sheet's order (vector plus index, never map order).
// A repeated id keeps its first row and logs an error, as the sheet reader does.
template <class T> class SheetRepository {
public:
  using Row = std::shared_ptr<const T>;

  SheetRepository() = default;
  explicit SheetRepository(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      if (!row) continue;
      if (!index_.emplace(row->Id(), rows_.size()).second) {
        engine::Log::Error("Duplicated id " + row->Id());
        continue;
      }
      rows_.push_back(row);
    }
  }
  virtual ~SheetRepository() = default;

  int Count() const { return static_cast<int>(rows_.size()); }

  // Null, with an error log, when the id is absent.
  Row Get(const std::string& id) const {
    auto it = index_.find(id);
    if (it == index_.end()) {
      engine::Log::Error("id not found " + id);
      return nullptr;
    }
    return rows_[it->second];
  }

  // Every record whose id contains the text anywhere (not only at the start).
  std::vector<Row> GetIdsByPrefix(std::string_view id) const {
    std::vector<Row> found;
    for (const Row& row : rows_)
      if (row->Id().find(id) != std::string::npos) found.push_back(row);
    return found;
  }

  // All records in sheet order.
  const std::vector<Row>& Records() const { return rows_; }

private:
  std::vector<Row> rows_;
  std::unordered_map<std::string, std::size_t> index_;
};

} // namespace game
