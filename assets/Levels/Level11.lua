-- Level 11, "Suitcase": the hero locked his suitcase and forgot the code. The note on the
-- wall remembers it; turn the lock's wheel to that number.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World11"):Execute()

local root = f:Sequence()
kit.AddCamera(f, root)
kit.Place(f, root, "Suitcase", "SuitcaseSpot", 2)
kit.Place(f, root, "StickyNote", "NoteSpot", 2)
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the hero tugs at the lid; it will not open.
root:Add(f:PlayMusic("Theme", 35))
  :Add(f:Zoom("ZoomStart", "CameraHome", 4.8, kit.UnitsWide, 1.6))
  :Add(kit.Walk(f, "Hero", "HeroStart", "HeroStand", 1.6))
  :Add(f:PlaySound("Beep", 70)):Add(f:RotateZ("Suitcase", 3, 0.06)):Add(f:RotateZ("Suitcase", -3, 0.06))
  :Add(f:PlayAnim("Hero", "fail", false, 0, 0, 800))
  :Add(f:PlaySound("Think", 70))
  :Add(f:PlayAnim("Hero", "idle", true))
kit.FrameCamera(f, root)

-- The puzzle: the lock's wheel, from 1 to 4.
root:Add(f:StartPlaying())
  :Add(f:Slider("Lock"):AddBackground("ReelCell"):AddBorder("ReelFrame"):AddTrueMark("ReelTick")
    :AddFalseMark("ReelCross"):AddImage("Digit1"):AddImage("Digit2"):AddImage("Digit3"):AddImage("Digit4")
    :SetSliderComplete("Digit3"):SetSortingLayer(8))
  :Add(f:StopPlaying())

-- Cut-scene: click, the lid pops open.
root:Add(f:PlaySound("Click", 90))
  :Add(f:WaitMillis(300))
  :Add(f:WaitAll()
    :Add(f:ScaleTransform("Lock", 1, 0, 0.3))
    :Add(f:MoveToPoint("Suitcase", "SuitcaseSpot", "SuitcaseOpen", 0.2, "OutQuad")))
  :Add(f:MoveToPoint("Suitcase", "SuitcaseOpen", "SuitcaseSpot", 0.2, "InQuad"))
  :Add(f:PlaySound("Decor", 90))
kit.Cheer(f, root, -1.0)
root:Execute()
