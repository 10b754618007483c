-- Level 12, "Crossing": the pedestrian light is stuck on red. Its signal box can be turned
-- by hand: set it to the walking man.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World12"):Execute()

local root = f:Sequence()
kit.AddCamera(f, root)
kit.Place(f, root, "SignalPost", "PostSpot", 2)
kit.Place(f, root, "Car", "CarIn", 9)
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: a car speeds past; the light stays red.
root:Add(f:PlayMusic("Theme", 35))
  :Add(f:Zoom("ZoomStart", "CameraHome", 4.8, kit.UnitsWide, 1.6))
  :Add(kit.Walk(f, "Hero", "HeroStart", "HeroStand", 1.4))
  :Add(f:PlaySound("Noise", 70))
  :Add(f:MoveToPoint("Car", "CarIn", "CarOut", 1.0, "Linear"))
  :Add(f:PlayAnim("Hero", "fail", false, 0, 0, 800))
  :Add(f:PlayAnim("Hero", "idle", true))
kit.FrameCamera(f, root)

-- The puzzle: stop, wait, walk.
root:Add(f:StartPlaying())
  :Add(f:Slider("Signal"):AddBackground("ReelCell"):AddBorder("ReelFrame"):AddTrueMark("ReelTick")
    :AddFalseMark("ReelCross"):AddImage("SignStop"):AddImage("SignWait"):AddImage("SignWalk")
    :SetSliderComplete("SignWalk"):SetSortingLayer(8))
  :Add(f:StopPlaying())

-- Cut-scene: green at last; the hero crosses.
root:Add(f:PlaySound("Decor", 90))
  :Add(f:WaitMillis(300))
  :Add(f:ScaleTransform("Signal", 1, 0, 0.3))
  :Add(f:WaitAll()
    :Add(f:PlayAnim("Hero", "win", false, 0, 0, 800))
    :Add(f:CameraZoom(-1.0, 0.6)))
  :Add(kit.Walk(f, "Hero", "HeroStand", "HeroAcross", 2.2))
  :Add(f:StopSound("Theme"))
  :Add(f:CompleteLevel())
root:Execute()
