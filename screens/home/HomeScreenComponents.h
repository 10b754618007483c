#pragma once

namespace screens {

// The template components of the menu's home screen. Safe to call again.
void RegisterHomeScreenComponents();

} // namespace screens
