-- Level 26, "Grandpa's safe": the safe opens to grandpa's pattern. Draw through the
-- numbers in order and finish on the star.
local kit = require("Levels/LevelKit")

-- 1, 2, 3, then the star.
kit.PatternLevel(cmdFactory, {world = "World26", textId = "Dialog_L26_Safe",
  rows = {"0-1-0", "2-0-3", "0-win-0", "0-0-0"}})
