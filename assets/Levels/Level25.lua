-- Level 25, "Secret knock": the treehouse opens to the club's pattern. Draw through the
-- numbers in order and finish on the star.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World25"):Execute()

local root = f:Sequence()
kit.AddCamera(f, root)
kit.Place(f, root, "Door", "DoorSpot", 4)
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the hero climbs up and finds the pattern lock.
root:Add(f:PlayMusic("Theme", 40))
  :Add(f:Zoom("ZoomStart", "CameraHome", 5.0, kit.UnitsWide, 1.4))
  :Add(kit.Walk(f, "Hero", "HeroStart", "HeroStand", 1.6))
  :Add(f:ShowDialog("HeroLock", "Dialog_L25_Pattern", "left", 700, 400, 50, "HeroBubble"))
kit.FrameCamera(f, root)

-- The puzzle: 1, 2, 3, 4, then the star.
root:Add(f:StartPlaying())
  :Add(f:ConnectPoints("Pattern", "1-0-2", "0-3-0", "4-0-0", "0-win-0", ""))
  :Add(f:RemoveActor("Pattern"))
  :Add(f:StopPlaying())

-- Cut-scene: the door swings open.
root:Add(f:PlaySound("Decor", 90))
  :Add(f:Fade("Door", 1, 0, 0.4))
  :Add(f:WaitAll()
    :Add(f:PlayAnim("Hero", "win", false, 0, 0, 1000))
    :Add(f:CameraZoom(-1.2, 0.6)))
  :Add(f:StopSound("Theme"))
  :Add(f:CompleteLevel())
root:Execute()
