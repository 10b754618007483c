-- The first visit to the mansion: the hero walks up the garden path, takes in the house
-- that is now theirs, and the mansion opens (the level completes; the mansion screen then
-- asks for the first, free decor).
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("Mansion"):Execute()

local root = f:Sequence()
kit.AddHero(f, root, "HeroStart")
root:Add(kit.Walk(f, "Hero", "HeroStart", "HeroGate", 2.0))
  :Add(f:ShowDialog("HeroIntro", "L_Mansion_D1", "left", 800, 900, 50, "HeroBubble"))
  :Add(f:PlayAnim("Hero", "win", false, 0, 0, 1000))
  :Add(f:PlayAnim("Hero", "idle", true))
  :Add(f:CompleteLevel())
root:Execute()
