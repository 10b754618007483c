-- Level 28, "Cloudy day": grey clouds over the street. The sunglasses (A) leave the hero
-- soaked; the umbrella (B) keeps him dry.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World28"):Execute()

local root = f:Sequence()
kit.AddCamera(f, root)
kit.Place(f, root, "Cloud", "DoorSpot", 5)
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the hero steps out and looks at the sky.
root:Add(f:PlayMusic("Theme", 40))
  :Add(f:Zoom("ZoomStart", "CameraHome", 5.0, kit.UnitsWide, 1.4))
  :Add(kit.Walk(f, "Hero", "HeroStart", "HeroDoor", 1.6))
  :Add(f:ShowDialog("HeroThinks", "Dialog_L28_Sky", "left", 700, 400, 50, "HeroBubble"))
kit.FrameCamera(f, root)

-- The choice. The umbrella wins: the clouds pass, the hero walks on and cheers.
local dry = f:Sequence()
  :Add(f:StopPlaying())
  :Add(f:PlaySound("Click", 80))
  :Add(f:WaitMillis(300))
  :Add(f:Fade("Cloud", 1, 0, 0.4))
  :Add(kit.Walk(f, "Hero", "HeroDoor", "HeroInside", 1.0))
  :Add(f:PlayAnim("Hero", "win", false, 0, 0, 1000))
  :Add(f:StopSound("Theme"))
  :Add(f:CompleteLevel())
local soaked = f:Sequence()
  :Add(f:StopPlaying())
  :Add(f:CameraShake(0.4, 0.3))
  :Add(f:PlayAnim("Hero", "fail", false, 0, 0, 900))
  :Add(f:StopSound("Theme"))
  :Add(f:GameOver())
root:Add(f:StartPlaying())
  :Add(f:CreateActor("ABOptions"))
  :Add(f:ABOptions("ABOptions"):Add("A", soaked):Add("B", dry))
root:Execute()
