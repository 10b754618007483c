#pragma once

// The slider reel.
#include "level/mechanics/slider/Slider.h"
