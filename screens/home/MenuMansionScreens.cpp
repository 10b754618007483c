/*
 * Keeps one table for the whole program, created empty at first use and replaced as a whole by
 * Set.
 */
#include "screens/home/MenuMansionScreens.h"

#include <utility>

namespace screens {
namespace {

MenuMansionScreens& Table() {
  static MenuMansionScreens table;
  return table;
}

} // namespace

void MenuMansionScreens::Set(MenuMansionScreens screens) { Table() = std::move(screens); }
void MenuMansionScreens::Clear() { Table() = {}; }
const MenuMansionScreens& MenuMansionScreens::Get() { return Table(); }

} // namespace screens
