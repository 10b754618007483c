-- Level 23, "Fuse box": the lights are out. Join each coloured socket on the left to the
-- socket of its colour on the right, and the lamp comes on.
local kit = require("Levels/LevelKit")

kit.CableLevel(cmdFactory, {world = "World23", dialogId = "HeroDark", textId = "Dialog_L23_Dark"})
