-- Level 27, "Knock or kick": the hero stands at a friend's locked door. Knocking (A) gets him
-- let in; kicking the door (B) only hurts his foot.
local kit = require("Levels/LevelKit")

kit.ChoiceLevel(cmdFactory, {world = "World27", obstacle = "Door", win = "A", textId = "Dialog_L27_Locked"})
