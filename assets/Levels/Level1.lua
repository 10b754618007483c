-- Level 1, "Locked out": the hero comes home to a locked door. The spare key is where
-- everybody hides it, under the doormat: drag the mat aside, then the key into the lock.
local f = cmdFactory
local kit = require("Levels/LevelKit")

-- Points are looked up when a command is made: the world comes first.
f:LoadWorld("World1"):Execute()

local root = f:Sequence()
kit.AddCamera(f, root)
kit.Place(f, root, "FrontDoor", "Door", 2)
kit.Place(f, root, "Key", "KeySpot", 6)
kit.Place(f, root, "Mat", "MatSpot", 7)
-- The mark that the key sits right: hidden until the key is in the lock.
kit.Place(f, root, "Glow", "Lock", 8)
root:Add(f:ScaleTransform("Glow", 0, 0, 0))
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the camera pulls back as the hero walks up and knocks; nobody opens.
root:Add(f:PlayMusic("Theme", 40))
  :Add(f:Zoom("ZoomStart", "CameraHome", 4.8, kit.UnitsWide, 2.0))
  :Add(kit.Walk(f, "Hero", "HeroStart", "HeroStand", 2.0))
  :Add(f:WaitMillis(300))
  :Add(f:PlaySound("Beep", 80)):Add(f:RotateZ("FrontDoor", 2, 0.06)):Add(f:RotateZ("FrontDoor", -2, 0.06))
  :Add(f:WaitMillis(200))
  :Add(f:PlaySound("Beep", 80)):Add(f:RotateZ("FrontDoor", 2, 0.06)):Add(f:RotateZ("FrontDoor", -2, 0.06))
  :Add(f:WaitMillis(500))
  :Add(f:PlayAnim("Hero", "fail", false, 0, 0, 900))
  :Add(f:PlaySound("Think", 70))
  :Add(f:PlayAnim("Hero", "idle", true))
kit.FrameCamera(f, root)
kit.Draggable(f, root, "Mat", false, true)

-- The puzzle.
root:Add(f:StartPlaying())
  :Add(f:WaitDragOut("Mat", "MatSpot", 3.0, 0.6, 0, 0):OnSelect(f:PlaySound("Click", 80)))
kit.Untouchable(f, root, "Mat")
root:Add(f:PlaySound("Think", 80))
  :Add(f:Scale("Key", 1, 1.3, 0.15))
  :Add(f:Scale("Key", 1.3, 1, 0.15))
kit.Draggable(f, root, "Key", false, false)
root:Add(f:Drag("Key", "Lock", 0.5, 0.5, 0, 0):ActiveComplete():AddTrueMask("Glow"):OnSelect(f:PlaySound("Click", 80)))
  :Add(f:StopPlaying())

-- Cut-scene: the key turns, the door swings open and the hero walks in.
root:Add(f:WaitMillis(200))
  :Add(f:PlaySound("Click", 90))
  :Add(f:RotateZ("Key", 90, 0.25))
  :Add(f:PlaySound("Decor", 90))
  :Add(f:WaitAll()
    :Add(f:Fade("FrontDoor", 1, 0, 0.5))
    :Add(f:Fade("Key", 1, 0, 0.5))
    :Add(f:Fade("Glow", 1, 0, 0.5)))
  :Add(kit.Walk(f, "Hero", "HeroStand", "HeroDoor", 1.4))
kit.Cheer(f, root, -1.5)
root:Execute()
