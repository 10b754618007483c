-- Level 6, "Snack machine": the hero is thirsty and broke. Somebody left a coin in the
-- coin return; put it in the slot, then pull the lever all the way down. The lever springs
-- back up whenever it is let go, and does nothing without a coin.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World6"):Execute()

local root = f:Sequence()
kit.AddCamera(f, root)
kit.Place(f, root, "Coin", "ReturnSpot", 6)
root:Add(f:Scale("Coin", 0.55, 0.55, 0))
kit.Place(f, root, "Lever", "LeverHome", 6)
kit.Place(f, root, "Can", "CanTop", 5)
root:Add(f:SetAlpha("Can", 0))
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the hero walks to the machine and finds nothing in his pockets.
root:Add(f:PlayMusic("Theme", 40))
  :Add(f:Zoom("ZoomStart", "CameraHome", 5.0, kit.UnitsWide, 1.8))
  :Add(kit.Walk(f, "Hero", "HeroStart", "HeroStand", 1.8))
  :Add(f:WaitMillis(300))
  :Add(f:PlayAnim("Hero", "fail", false, 0, 0, 900))
  :Add(f:PlaySound("Think", 70))
  :Add(f:PlayAnim("Hero", "idle", true))
kit.FrameCamera(f, root)
kit.Draggable(f, root, "Coin", false, false)
kit.Draggable(f, root, "Lever", true, false)

-- The puzzle.
root:Add(f:StartPlaying())
  :Add(f:PivotSnap("Lever", "LeverHome", 0.2))
  :Add(f:ListenDrag("Lever"):OnDeselect(f:PlaySound("Beep", 70)))
  :Add(f:Drag("Coin", "SlotSpot", 0.5, 0.5, 0, 0):OnSelect(f:PlaySound("Click", 80)))
  :Add(f:PlaySound("ClaimCoin", 90))
  :Add(f:Fade("Coin", 1, 0, 0.2))
  :Add(f:WaitDragOut("Lever", "LeverHome", 1.0, 1.2, 0, 0))
  :Add(f:StopPlaying())

-- Cut-scene: a can drops into the tray, the hero grabs it and cheers.
root:Add(f:PlaySound("Decor", 90))
  :Add(f:WaitAll()
    :Add(f:Fade("Can", 0, 1, 0.2))
    :Add(f:MoveToPoint("Can", "CanTop", "CanTray", 0.6, "OutBounce")))
  :Add(kit.Walk(f, "Hero", "HeroStand", "HeroMachine", 1.0))
  :Add(f:MoveToActor("Can", "Hero", 0.4, 0.4, 1.0))
  :Add(f:WaitAll()
    :Add(f:PlayAnim("Hero", "win", false, 0, 0, 1000))
    :Add(f:CameraZoom(-1.2, 0.6)))
kit.Untouchable(f, root, "Lever")
root:Add(f:StopSound("Theme"))
  :Add(f:CompleteLevel())
root:Execute()
