-- Level 5, "Wake up!": the alarm clock rings and the hero sleeps on. The clock, however
-- loud, will not do it; the morning sun will: draw the curtain.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World5"):Execute()

local root = f:Sequence()
kit.AddCamera(f, root)
kit.Place(f, root, "Curtain", "CurtainSpot", 3)
kit.Place(f, root, "Sunbeam", "SunbeamSpot", 4)
root:Add(f:RotateZ("Sunbeam", 35, 0))
  :Add(f:SetAlpha("Sunbeam", 0))
kit.Place(f, root, "Clock", "ClockSpot", 6)
kit.Place(f, root, "Zzz", "ZzzSpot", 12)
-- The room is dim until the curtain opens.
kit.Place(f, root, "Dark", "CameraHome", 0)
root:Add(f:SetSortingLayer("Dark", "Foreground"))
  :Add(f:SetAlpha("Dark", 0.45))
kit.AddHero(f, root, "HeroBed")
root:Add(f:RotateZ("Hero", 90, 0))
  :Add(f:PlayAnim("Hero", "fail", false))

-- Cut-scene: the clock rings three times; the hero only snores.
root:Add(f:Zoom("ZoomStart", "CameraHome", 4.6, kit.UnitsWide, 2.4))
for _ = 1, 3 do
  root:Add(f:PlaySound("Beep", 90))
    :Add(f:RotateZ("Clock", 12, 0.06))
    :Add(f:RotateZ("Clock", -24, 0.12))
    :Add(f:RotateZ("Clock", 12, 0.06))
    :Add(f:MoveToPoint("Zzz", "ZzzSpot", "ZzzTop", 0.5, "OutSine"))
end
kit.FrameCamera(f, root)
kit.Draggable(f, root, "Clock", false, false)
kit.Draggable(f, root, "Curtain", false, true)

-- The puzzle: the clock goes back to the floor wherever it is dropped, ringing uselessly.
root:Add(f:StartPlaying())
  :Add(f:PivotSnap("Clock", "ClockSpot", 0.3))
  :Add(f:ListenDrag("Clock"):OnDeselect(f:PlaySound("Beep", 90)))
  :Add(f:WaitDragOut("Curtain", "CurtainSpot", 4.0, 3.0, 0, 0):OnSelect(f:PlaySound("Click", 80)))
  :Add(f:StopPlaying())

-- Cut-scene: sunlight floods in and the hero jumps out of bed.
kit.Untouchable(f, root, "Curtain")
root:Add(f:WaitAll()
    :Add(f:Fade("Dark", 0.45, 0, 0.6))
    :Add(f:Fade("Sunbeam", 0, 1, 0.6))
    :Add(f:Fade("Zzz", 1, 0, 0.3)))
  :Add(f:PlaySound("Think", 80))
  :Add(f:RotateZ("Hero", -90, 0.3))
  :Add(f:MoveToPoint("Hero", "HeroBed", "HeroWake", 0.35, "OutQuad"))
  :Add(f:WaitAll()
    :Add(f:PlayAnim("Hero", "win", false, 0, 0, 1000))
    :Add(f:Zoom("CameraHome", "ZoomEnd", kit.UnitsWide, 5.0, 0.6)))
kit.Untouchable(f, root, "Clock")
root:Add(f:CompleteLevel())
root:Execute()
