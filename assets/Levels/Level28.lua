-- Level 28, "Cloudy day": grey clouds over the street. The sunglasses (A) leave the hero
-- soaked; the umbrella (B) keeps him dry.
local kit = require("Levels/LevelKit")

kit.ChoiceLevel(cmdFactory, {world = "World28", obstacle = "Cloud", win = "B", textId = "Dialog_L28_Sky"})
