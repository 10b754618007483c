#pragma once

namespace screens {

// The template components of the menu's screens (home, settings, language, level select,
// the shop, the daily rewards and the lucky gift). Safe to call again.
void RegisterMenuScreenComponents();

} // namespace screens
