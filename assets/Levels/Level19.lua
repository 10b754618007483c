-- Level 19, "Apple shot": the hero is hungry and the last apple hangs out of reach. A bow on
-- the grass swings its arrow to and fro; tap to shoot while it points at the apple.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World19"):Execute()

-- The aim registers its target when it is built, so the props are there first.
local props = f:Sequence()
kit.Place(f, props, "Apple", "AppleSpot", 6)
kit.Place(f, props, "Bow", "BowSpot", 7)
kit.Place(f, props, "Dart", "BowSpot", 8)
props:Add(f:Scale("Apple", 0.6, 0.6, 0))
props:Execute()

local root = f:Sequence()
kit.AddCamera(f, root)
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the hero walks in, looks up and wishes for the apple.
root:Add(f:PlayMusic("Theme", 40))
  :Add(f:Zoom("ZoomStart", "CameraHome", 5.0, kit.UnitsWide, 1.6))
  :Add(kit.Walk(f, "Hero", "HeroStart", "HeroStand", 1.6))
  :Add(f:ShowDialog("HeroWish", "Dialog_L19_Wish", "left", 900, 500, 50, "HeroBubble"))
kit.FrameCamera(f, root)

-- The puzzle: one arrow; the apple drops when it is hit.
local drop = f:Sequence()
  :Add(f:PlaySound("Click", 80))
  :Add(f:MoveToPoint("Apple", "AppleSpot", "AppleGround", 0.6, "InQuad"))
root:Add(f:StartPlaying())
  :Add(f:Aim("Bow", "Dart", "AppleSpot", "AimHigh", 1.2, 2.0, 0, false)
    :AddTrigger("Apple", drop, "Apple_"))
  :Add(f:StopPlaying())

-- Cut-scene: the hero picks the apple up and cheers.
root:Add(kit.Walk(f, "Hero", "HeroStand", "HeroTree", 1.0))
  :Add(f:MoveToActor("Apple", "Hero", 0.3, 0.3, 1.0))
kit.Cheer(f, root, -1.2)
root:Execute()
