#pragma once

// The stroke through marks.
#include "level/mechanics/pattern/DrawPattern.h"
