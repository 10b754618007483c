#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace framework {

// The root record of one save-file version.
class ISaveRoot {
public:
  virtual ~ISaveRoot() = default;

  virtual int SaveRootVersion() const = 0;
  // Gives every container that a file left out an empty value, after the file was read.
  virtual void FixNullSaveContainers() = 0;

  // The record as JSON, members in their declared order.
  virtual nlohmann::ordered_json ToJson() const = 0;
  // Reads the record from `json`. False, with the reason in `problem`, when the shape or a
  // value is out of range; the record may then hold part of the file and must be dropped.
  // `problem` must not quote the file's text.
  [[nodiscard]] virtual bool FromJson(const nlohmann::ordered_json& json, std::string& problem) = 0;
};

} // namespace framework
