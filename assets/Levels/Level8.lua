-- Level 8, "Feeding time": the fish is hungry and its food is on the floor. Tip the can over
-- the bowl; the hero puts it back right after.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World8"):Execute()

local root = f:Sequence()
kit.AddCamera(f, root)
kit.Place(f, root, "Fish", "FishSpot", 3)
kit.Place(f, root, "Fishbowl", "BowlSpot", 4)
kit.Place(f, root, "Flakes", "FlakesTop", 5)
root:Add(f:SetAlpha("Flakes", 0))
kit.Place(f, root, "FoodCan", "FoodHome", 6)
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the fish nudges the glass; the hero looks around for the food.
root:Add(f:PlayMusic("Theme", 35))
  :Add(f:Zoom("ZoomStart", "CameraHome", 4.6, kit.UnitsWide, 1.8))
  :Add(kit.Walk(f, "Hero", "HeroStart", "HeroStand", 1.8))
  :Add(f:MoveToPoint("Fish", "FishSpot", "FishUp", 0.3, "OutSine"))
  :Add(f:PlaySound("Beep", 60))
  :Add(f:MoveToPoint("Fish", "FishUp", "FishSpot", 0.3, "InSine"))
  :Add(f:PlayAnim("Hero", "fail", false, 0, 0, 700))
  :Add(f:PlayAnim("Hero", "idle", true))
kit.FrameCamera(f, root)
kit.Draggable(f, root, "FoodCan", false, false)

-- The puzzle: the can over the bowl feeds the fish, then goes back to the floor.
root:Add(f:StartPlaying())
  :Add(f:DragSnap("FoodCan", "BowlTop", 1.4, 1.0, 0.3):ActiveComeBack(0.6)
    :AddAnimDown(f:PlaySound("Click", 80)):AddAnimUp(f:PlaySound("Beep", 60)))
kit.Untouchable(f, root, "FoodCan")
root:Add(f:StopPlaying())

-- Cut-scene: the flakes sink, the fish gobbles them up.
root:Add(f:PlaySound("Noise", 60))
  :Add(f:WaitAll()
    :Add(f:Fade("Flakes", 0, 1, 0.2))
    :Add(f:MoveToPoint("Flakes", "FlakesTop", "FlakesIn", 0.8, "OutSine")))
  :Add(f:WaitAll()
    :Add(f:Fade("Flakes", 1, 0, 0.3))
    :Add(f:MoveToPoint("Fish", "FishSpot", "FishUp", 0.3, "OutQuad")))
  :Add(f:PlaySound("Decor", 90))
kit.Cheer(f, root, -1.0)
root:Execute()
