#pragma once

namespace level {

// Names the level machinery as the mansion intro's scripted scene (safe to call again).
void InstallMansionIntroLevel();

} // namespace level
