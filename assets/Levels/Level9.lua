-- Level 9, "Night buzz": a mosquito keeps the hero awake. Swat it, then switch the light off.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World9"):Execute()

local root = f:Sequence()
kit.AddCamera(f, root)
kit.Place(f, root, "Switch", "SwitchSpot", 2)
kit.Place(f, root, "Mosquito", "MosqIn", 12)
kit.Place(f, root, "Zzz", "ZzzSpot", 12)
root:Add(f:SetAlpha("Zzz", 0))
kit.Place(f, root, "Dark", "CameraHome", 0)
root:Add(f:SetSortingLayer("Dark", "Foreground"))
  :Add(f:SetAlpha("Dark", 0))
kit.AddHero(f, root, "HeroBed")
root:Add(f:RotateZ("Hero", 90, 0))
  :Add(f:PlayAnim("Hero", "fail", false))

-- Cut-scene: the mosquito buzzes in and settles on the wall.
root:Add(f:Zoom("ZoomStart", "CameraHome", 4.6, kit.UnitsWide, 1.6))
  :Add(f:PlaySoundLoop("Noise", 50, 1200))
  :Add(f:MoveToPoint("Mosquito", "MosqIn", "MosqLand", 1.6, "InOutSine"))
  :Add(f:RotateZ("Hero", -90, 0.25))
  :Add(f:PlayAnim("Hero", "fail", false, 0, 0, 600))
  :Add(f:PlayAnim("Hero", "idle", true))
kit.FrameCamera(f, root)
root:Add(f:AllowInput("Mosquito", true))

-- The puzzle: a tap on the mosquito, then on the light switch.
root:Add(f:StartPlaying())
  :Add(f:WaitAny()
    :Add(f:Touch("Mosquito"))
    :Add(f:Repeat()
      :Add(f:RotateZ("Mosquito", 12, 0.12))
      :Add(f:RotateZ("Mosquito", -12, 0.12))))
  :Add(f:PlaySound("Click", 90))
  :Add(f:TouchArea("SwitchSpot", 0.8, 1.0, 0, 0))
  :Add(f:PlaySound("Click", 80))
  :Add(f:StopPlaying())

-- Cut-scene: lights out, back to sleep.
root:Add(f:WaitAll()
    :Add(f:Fade("Dark", 0, 0.55, 0.5))
    :Add(f:RotateZ("Hero", 90, 0.3)))
  :Add(f:WaitAll()
    :Add(f:Fade("Zzz", 0, 1, 0.3))
    :Add(f:MoveToPoint("Zzz", "ZzzSpot", "ZzzTop", 1.2, "OutSine"))
    :Add(f:CameraZoom(-1.0, 0.8)))
  :Add(f:CompleteLevel())
root:Execute()
