-- Level 22, "Music box": the music box is stuck. Turn its crank back, a quarter turn
-- against the clock, until the coin on it drops into the cup at nine o'clock.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World22"):Execute()

-- The turn registers its pair when it is built, so the box is there first.
local props = f:Sequence()
kit.Place(f, props, "Switch", "ClockSpot", 5)
kit.Place(f, props, "Coin", "HandSpot", 6)
kit.Place(f, props, "Cup", "BellSpot", 5)
props:Add(f:AddBoxCollider2D("Coin", 0.6, 0.6))
  :Add(f:AddBoxCollider2D("Cup", 0.6, 0.6))
  :Add(f:Scale("Coin", 0.5, 0.5, 0))
props:Execute()

local root = f:Sequence()
kit.AddCamera(f, root)
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the hero winds the box, and nothing plays.
root:Add(f:PlayMusic("Theme", 40))
  :Add(f:Zoom("ZoomStart", "CameraHome", 5.0, kit.UnitsWide, 1.4))
  :Add(kit.Walk(f, "Hero", "HeroStart", "HeroStand", 1.6))
  :Add(f:ShowDialog("HeroListens", "Dialog_L22_Stuck", "left", 700, 400, 50, "HeroBubble"))
kit.FrameCamera(f, root)

-- The puzzle: a quarter turn against the clock brings the coin to the cup.
local ring = f:Sequence()
  :Add(f:PlaySound("Beep", 90))
  :Add(f:CameraShake(0.3, 0.1))
root:Add(f:StartPlaying())
  :Add(f:RotateGP("Switch", 1):AddTrigger("Coin", "Cup", ring, 0.6, 0.6, 0.6, 0.6))
  :Add(f:StopPlaying())

-- Cut-scene: the tune plays and the hero dances.
root:Add(f:WaitAll()
    :Add(f:PlayAnim("Hero", "win", false, 0, 0, 1000))
    :Add(f:CameraZoom(-1.2, 0.6)))
  :Add(f:StopSound("Theme"))
  :Add(f:CompleteLevel())
root:Execute()
