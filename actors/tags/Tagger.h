#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace actors {

class ITagger {
public:
  virtual ~ITagger() = default;
  // Appends each tag not yet held, in order; a tag already held is skipped silently.
  virtual void AddTags(const std::vector<std::string>& tags) = 0;
  virtual void AddTag(const std::string& tag) = 0;
  virtual bool HasTag(const std::string& tag) const = 0;
  virtual const std::vector<std::string>& Tags() const = 0;
};

// Tags in the order added, with a set for lookups.
class Tagger : public ITagger {
public:
  void AddTags(const std::vector<std::string>& tags) override {
    for (const auto& tag : tags)
      AddTag(tag);
  }
  void AddTag(const std::string& tag) override {
    if (lookup_.insert(tag).second) tags_.push_back(tag);
  }
  bool HasTag(const std::string& tag) const override { return lookup_.contains(tag); }
  const std::vector<std::string>& Tags() const override { return tags_; }

private:
  std::vector<std::string> tags_;
  std::unordered_set<std::string> lookup_;
};

} // namespace actors
