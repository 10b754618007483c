-- Level 22, "Music box": the music box is stuck. Turn its crank back, a quarter turn
-- against the clock, until the coin on it drops into the cup at nine o'clock.
local kit = require("Levels/LevelKit")

kit.TurnLevel(cmdFactory, {world = "World22", dial = "Switch", piece = "Coin", target = "Cup",
  dialogId = "HeroListens", textId = "Dialog_L22_Stuck"})
