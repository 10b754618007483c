-- Level 3, "Lights out": the lights fail as the hero walks in. The torch shows what the
-- dark hides; the light switch is not by the door but high above it.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World3"):Execute()

local root = f:Sequence()
kit.AddCamera(f, root)
kit.Place(f, root, "Switch", "SwitchSpot", 2)
-- The dark covers everything but what the torch lights: it hides inside sprite masks.
-- It stays below the hint hand, which shows the way in the dark.
kit.Place(f, root, "Dark", "CameraHome", 15)
root:Add(f:SetMaskMode("Dark", "outside"))
  :Add(f:SetAlpha("Dark", 0))
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the hero walks in, the lights flicker and die.
root:Add(kit.Walk(f, "Hero", "HeroStart", "HeroStand", 1.6))
  :Add(f:WaitMillis(300))
  :Add(f:PlaySound("Noise", 80))
  :Add(f:Fade("Dark", 0, 1, 0.08))
  :Add(f:Fade("Dark", 1, 0, 0.08))
  :Add(f:Fade("Dark", 0, 1, 0.3))
  :Add(f:PlayAnim("Hero", "fail", false, 0, 0, 600))
  :Add(f:CreateActor("Scanner"))
  :Add(f:SetPosition("Scanner", "ScannerStart", 0, 0, 0))
  :Add(f:PlaySound("Click", 80))
  :Add(f:ScaleTransform("Scanner", 0, 1, 0.3))
  :Add(f:PlayAnim("Hero", "idle", true))
kit.FrameCamera(f, root)
kit.Draggable(f, root, "Scanner", false, false)

-- The puzzle: light the switch up with the torch.
root:Add(f:StartPlaying())
  :Add(f:Scan("Scanner", "SwitchSpot", 0.8, 0.8):OnSelect(f:PlaySound("Click", 60)))
  :Add(f:StopPlaying())

-- Cut-scene: click, the lights come back and the hero cheers.
root:Add(f:PlaySound("Click", 100))
  :Add(f:WaitAll()
    :Add(f:Fade("Dark", 1, 0, 0.4))
    :Add(f:ScaleTransform("Scanner", 1, 0, 0.4)))
  :Add(f:RemoveActor("Scanner"))
  :Add(f:FaceTo("Hero", "right"))
  :Add(f:WaitAll()
    :Add(f:PlayAnim("Hero", "win", false, 0, 0, 1000))
    :Add(f:CameraZoom(-1.0, 0.5)))
  :Add(f:CompleteLevel())
root:Execute()
