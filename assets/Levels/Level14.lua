-- Level 14, "Teddy": the teddy bear has a tear. Sew it up through every hole; the needle
-- draws a little above the finger, so the stitches can be seen.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World14"):Execute()

-- The needle that follows the finger exists before the stroke is built around it.
local setup = f:Sequence()
kit.AddCamera(f, setup)
kit.Place(f, setup, "Teddy", "TeddySpot", 2)
kit.Place(f, setup, "Tear", "TearSpot", 3)
kit.Place(f, setup, "Glow", "Hole1", 9)
kit.Place(f, setup, "Needle", "NeedleStart", 12)
setup:Execute()

local root = f:Sequence()
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the hero hugs the bear and sees the tear.
root:Add(f:PlayMusic("Theme", 30))
  :Add(f:Zoom("ZoomStart", "CameraHome", 4.8, kit.UnitsWide, 1.6))
  :Add(kit.Walk(f, "Hero", "HeroStart", "HeroStand", 1.6))
  :Add(f:PlaySound("Noise", 60))
  :Add(f:PlayAnim("Hero", "fail", false, 0, 0, 900))
  :Add(f:PlayAnim("Hero", "idle", true))
  :Add(kit.Say(f, "HeroWorries", "Dialog_L14_Teddy"))
kit.FrameCamera(f, root)

-- The puzzle: one thread through the four holes.
root:Add(f:StartPlaying())
  :Add(f:DrawPattern("Thread", 0.06, "Hole", 0.36, 0.36, "#D8343C"):AddHeaderOffset(0, 0.6)
    :AddBrushUI("Needle", 0.25, 0.6):AddIdTut("Glow"))
  :Add(f:StopPlaying())

-- Cut-scene: the tear is gone and the bear gets a hug.
root:Add(f:PlaySound("Decor", 90))
  :Add(f:WaitAll():Add(f:Fade("Tear", 1, 0, 0.4)):Add(f:Fade("Glow", 1, 0, 0.4)))
  :Add(f:MoveToPoint("Teddy", "TeddySpot", "TeddyHop", 0.2, "OutQuad"))
  :Add(f:MoveToPoint("Teddy", "TeddyHop", "TeddySpot", 0.2, "InQuad"))
kit.Cheer(f, root, -0.8)
root:Execute()
