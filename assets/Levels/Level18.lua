-- Level 18, "Foggy window": after a hot shower the window is all fogged up, and the cat
-- is missing. Wipe the glass clear to find it.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World18"):Execute()

local root = f:Sequence()
kit.AddCamera(f, root)
kit.Place(f, root, "WindowView", "ViewSpot", 1)
kit.Place(f, root, "Kitty", "KittySpot", 2)
kit.Place(f, root, "FoggyWindow", "WindowSpot", 3)
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the hero calls for the cat; nothing but a faint meow from outside.
root:Add(f:PlayMusic("Theme", 30))
  :Add(f:Zoom("ZoomStart", "CameraHome", 4.6, kit.UnitsWide, 1.6))
  :Add(kit.Walk(f, "Hero", "HeroStart", "HeroStand", 1.6))
  :Add(f:PlaySound("Beep", 50))
  :Add(f:PlayAnim("Hero", "fail", false, 0, 0, 800))
  :Add(f:PlayAnim("Hero", "idle", true))
kit.FrameCamera(f, root)

-- The puzzle: wipe the whole pane.
root:Add(f:StartPlaying())
  :Add(f:Erase("Fog", 0.4, "WindowSpot", 3.2, 3.0, 3, 3))
  :Add(f:StopPlaying())

-- Cut-scene: there it is; in it comes.
root:Add(f:PlaySound("Decor", 90))
  :Add(f:Scale("Kitty", 1, 1.2, 0.15))
  :Add(f:Scale("Kitty", 1.2, 1, 0.15))
  :Add(f:MoveToPoint("Kitty", "KittySpot", "KittyIn", 0.8, "InOutSine"))
kit.Cheer(f, root, -1.0)
root:Execute()
