-- Level 16, "Bird feeder": the feeder is empty and too high. Draw some seed: what is drawn
-- falls, and seed on the feeder brings the bird.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World16"):Execute()

-- The feeder and the ground exist before the condition below watches the feeder.
local setup = f:Sequence()
kit.AddCamera(f, setup)
kit.Place(f, setup, "Feeder", "FeederSpot", 3)
setup:Add(f:AddBoxCollider2D("Feeder", 1.2, 0.25):AddOffsets(0, 0.55))
kit.Place(f, setup, "Ground", "GroundSpot", 0)
kit.Place(f, setup, "Bird", "BirdIn", 9)
setup:Execute()

local win = f:Sequence()
  :Add(f:StopPlaying())
  :Add(f:PlaySound("Beep", 70))
  :Add(f:MoveToPoint("Bird", "BirdIn", "BirdOn", 1.0, "OutSine"))
  :Add(f:PlaySound("Decor", 90))
kit.Cheer(f, win, -1.0)

local root = f:Sequence()
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the hero jumps for the feeder and falls short.
root:Add(f:PlayMusic("Theme", 35))
  :Add(f:Zoom("ZoomStart", "CameraHome", 4.8, kit.UnitsWide, 1.6))
  :Add(kit.Walk(f, "Hero", "HeroStart", "HeroStand", 1.6))
  :Add(f:PlayAnim("Hero", "win", false, 0, 0, 600))
  :Add(f:PlayAnim("Hero", "fail", false, 0, 0, 700))
  :Add(f:PlayAnim("Hero", "idle", true))
kit.FrameCamera(f, root)

-- The puzzle: strokes that fall; one has to land on the feeder.
root:Add(f:StartPlaying())
  :Add(f:DrawPhysics("Seeds", 0.14, "#C89A50"):AddRigidbody2D(false)
    :AddWaitComplete(f:WaitTrigger():Add("Feeder", "SeedsChild"), win))
root:Execute()
