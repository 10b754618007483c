#pragma once

// The drag mechanics that level scripts build through the command factory.
#include "level/mechanics/drag/AllowDrag.h"
#include "level/mechanics/drag/Drag.h"
#include "level/mechanics/drag/DragListener.h"
#include "level/mechanics/drag/Draggable.h"
#include "level/mechanics/drag/ListenDrag.h"
#include "level/mechanics/drag/PivotSnap.h"
#include "level/mechanics/drag/WaitDragOut.h"
