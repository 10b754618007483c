-- Level 21, "Alarm clock": the hero overslept because the alarm is set wrong. Turn the clock
-- face until its star reaches the bell at three o'clock, and it rings.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World21"):Execute()

-- The turn registers its pair when it is built, so the clock is there first.
local props = f:Sequence()
kit.Place(f, props, "Clock", "ClockSpot", 5)
kit.Place(f, props, "Star", "HandSpot", 6)
kit.Place(f, props, "Lamp", "BellSpot", 5)
props:Add(f:AddBoxCollider2D("Star", 0.6, 0.6))
  :Add(f:AddBoxCollider2D("Lamp", 0.6, 0.6))
  :Add(f:Scale("Star", 0.5, 0.5, 0))
props:Execute()

local root = f:Sequence()
kit.AddCamera(f, root)
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the hero stumbles in, yawning.
root:Add(f:PlayMusic("Theme", 40))
  :Add(f:Zoom("ZoomStart", "CameraHome", 5.0, kit.UnitsWide, 1.4))
  :Add(kit.Walk(f, "Hero", "HeroStart", "HeroStand", 1.6))
  :Add(f:ShowDialog("HeroYawns", "Dialog_L21_Late", "left", 700, 400, 50, "HeroBubble"))
kit.FrameCamera(f, root)

-- The puzzle: a quarter turn clockwise brings the star to the bell.
local ring = f:Sequence()
  :Add(f:PlaySound("Beep", 90))
  :Add(f:CameraShake(0.3, 0.1))
root:Add(f:StartPlaying())
  :Add(f:RotateGP("Clock", 1):AddTrigger("Star", "Lamp", ring, 0.6, 0.6, 0.6, 0.6))
  :Add(f:StopPlaying())

-- Cut-scene: the hero jumps up, wide awake.
root:Add(f:WaitAll()
    :Add(f:PlayAnim("Hero", "win", false, 0, 0, 1000))
    :Add(f:CameraZoom(-1.2, 0.6)))
  :Add(f:StopSound("Theme"))
  :Add(f:CompleteLevel())
root:Execute()
