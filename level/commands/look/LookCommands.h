#pragma once

// Every colour, alpha, render-order, overlay-image, camera and screen-fade command.
#include "level/commands/look/CameraCommands.h"
#include "level/commands/look/Fade.h"
#include "level/commands/look/GraphicCommands.h"
#include "level/commands/look/OverlayImage.h"
#include "level/commands/look/ScreenFade.h"
#include "level/commands/look/ShowOverlayImage.h"
