-- Level 21, "Alarm clock": the hero overslept because the alarm is set wrong. Turn the clock
-- face until its star reaches the bell at three o'clock, and it rings.
local kit = require("Levels/LevelKit")

kit.TurnLevel(cmdFactory, {world = "World21", dial = "Clock", piece = "Star", target = "Lamp",
  dialogId = "HeroYawns", textId = "Dialog_L21_Late"})
