-- Level 24, "Speaker cables": the party is silent. Join each coloured plug on the left to
-- the jack of its colour on the right, and the music starts.
local kit = require("Levels/LevelKit")

kit.CableLevel(cmdFactory, {world = "World24", dialogId = "HeroQuiet", textId = "Dialog_L24_Quiet"})
