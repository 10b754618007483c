#pragma once

// The mechanic hints.
#include "level/mechanics/hint/ShowMechanicHint.h"
#include "level/mechanics/hint/ShowMechanicHintView.h"
