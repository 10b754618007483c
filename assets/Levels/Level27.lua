-- Level 27, "Knock or kick": the hero stands at a friend's locked door. Knocking (A) gets him
-- let in; kicking the door (B) only hurts his foot.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World27"):Execute()

local root = f:Sequence()
kit.AddCamera(f, root)
kit.Place(f, root, "Door", "DoorSpot", 5)
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the hero walks up to the door and wonders what to do.
root:Add(f:PlayMusic("Theme", 40))
  :Add(f:Zoom("ZoomStart", "CameraHome", 5.0, kit.UnitsWide, 1.4))
  :Add(kit.Walk(f, "Hero", "HeroStart", "HeroDoor", 1.6))
  :Add(f:ShowDialog("HeroThinks", "Dialog_L27_Locked", "left", 700, 400, 50, "HeroBubble"))
kit.FrameCamera(f, root)

-- The choice. Knocking wins: the door fades, the hero walks in and cheers.
local knock = f:Sequence()
  :Add(f:StopPlaying())
  :Add(f:PlaySound("Click", 80))
  :Add(f:WaitMillis(300))
  :Add(f:Fade("Door", 1, 0, 0.4))
  :Add(kit.Walk(f, "Hero", "HeroDoor", "HeroInside", 1.0))
  :Add(f:PlayAnim("Hero", "win", false, 0, 0, 1000))
  :Add(f:StopSound("Theme"))
  :Add(f:CompleteLevel())
local kick = f:Sequence()
  :Add(f:StopPlaying())
  :Add(f:CameraShake(0.4, 0.3))
  :Add(f:PlayAnim("Hero", "fail", false, 0, 0, 900))
  :Add(f:StopSound("Theme"))
  :Add(f:GameOver())
root:Add(f:StartPlaying())
  :Add(f:CreateActor("ABOptions"))
  :Add(f:ABOptions("ABOptions"):Add("A", knock):Add("B", kick))
root:Execute()
