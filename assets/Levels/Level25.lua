-- Level 25, "Secret knock": the treehouse opens to the club's pattern. Draw through the
-- numbers in order and finish on the star.
local kit = require("Levels/LevelKit")

-- 1, 2, 3, 4, then the star.
kit.PatternLevel(cmdFactory, {world = "World25", textId = "Dialog_L25_Pattern",
  rows = {"1-0-2", "0-3-0", "4-0-0", "0-win-0"}})
