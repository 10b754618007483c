#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The named sorting layers of world renderers, drawn in list order. "Default" is always
// in the list (added first when a list leaves it out).
class SortingLayers {
public:
  static constexpr std::string_view DefaultName = "Default";

  static void SetNames(std::vector<std::string> names);
  static const std::vector<std::string>& Names();
  // Index of a layer; an unknown name logs a warning and answers Default's index.
  static int IndexOf(std::string_view name);
  // The same without the warning; nothing for an unknown name.
  static std::optional<int> Find(std::string_view name);
  static int DefaultIndex();
  // Name at an index; Default's name when out of range.
  static const std::string& NameOf(int index);
  // Bumped on every SetNames, so holders of an index know to look it up again.
  static unsigned Version();
};

// A renderer's sorting layer: kept by name, its index looked up again only when the list
// of layers has changed since.
class SortingLayerChoice {
public:
  const std::string& Name() const { return name_; }
  // An unknown name logs a warning and stands for Default.
  void SetName(std::string_view name);
  void SetIndex(int index);
  int Index() const;

private:
  mutable int index_ = 0;
  mutable unsigned version_ = 0;
  mutable bool known_ = false;
  std::string name_{"Default"};
};

} // namespace engine
