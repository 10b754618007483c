#pragma once

namespace screens {

// The template components of the level-end screens: the level complete, skin reward,
// hint and game over views. Safe to call again.
void RegisterResultScreenComponents();

} // namespace screens
