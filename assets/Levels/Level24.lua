-- Level 24, "Speaker cables": the party is silent. Join each coloured plug on the left to
-- the jack of its colour on the right, and the music starts.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World24"):Execute()

local root = f:Sequence()
kit.AddCamera(f, root)
kit.Place(f, root, "Box", "PanelSpot", 3)
kit.Place(f, root, "Lamp", "LampSpot", 4)
root:Add(f:SetAlpha("Lamp", 0.3))
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the hero finds the speakers unplugged.
root:Add(f:PlayMusic("Theme", 40))
  :Add(f:Zoom("ZoomStart", "CameraHome", 5.0, kit.UnitsWide, 1.4))
  :Add(kit.Walk(f, "Hero", "HeroStart", "HeroStand", 1.6))
  :Add(f:ShowDialog("HeroQuiet", "Dialog_L24_Quiet", "left", 700, 400, 50, "HeroBubble"))
kit.FrameCamera(f, root)

-- The puzzle: two cables crossing over.
root:Add(f:StartPlaying())
  :Add(f:ConnectDotPair("Box", "Dot", 0.15, 0.4))
  :Add(f:StopPlaying())

-- Cut-scene: music.
root:Add(f:PlaySound("Decor", 90))
  :Add(f:Fade("Lamp", 0.3, 1, 0.4))
  :Add(f:WaitAll()
    :Add(f:PlayAnim("Hero", "win", false, 0, 0, 1000))
    :Add(f:CameraZoom(-1.2, 0.6)))
  :Add(f:StopSound("Theme"))
  :Add(f:CompleteLevel())
root:Execute()
