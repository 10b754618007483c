-- Level 7, "Cookie jar": the cookies sit on the top shelf, out of reach. The stool slides
-- back to its corner unless it is put down right under the shelf.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World7"):Execute()

local root = f:Sequence()
kit.AddCamera(f, root)
kit.Place(f, root, "CookieJar", "JarSpot", 3)
kit.Place(f, root, "Stool", "StoolHome", 5)
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the hero walks in, reaches for the jar and cannot get near it.
root:Add(f:PlayMusic("Theme", 40))
  :Add(f:Zoom("ZoomStart", "CameraHome", 4.8, kit.UnitsWide, 1.8))
  :Add(kit.Walk(f, "Hero", "HeroStart", "HeroStand", 1.6))
  :Add(f:PlayAnim("Hero", "win", false, 0, 0, 600))
  :Add(f:PlaySound("Think", 70))
  :Add(f:PlayAnim("Hero", "fail", false, 0, 0, 700))
  :Add(f:PlayAnim("Hero", "idle", true))
  :Add(kit.Say(f, "HeroSighs", "Dialog_L7_Cookies"))
kit.FrameCamera(f, root)
kit.Draggable(f, root, "Stool", false, true)

-- The puzzle: let go of the stool anywhere else and it slides back.
root:Add(f:StartPlaying())
  :Add(f:DragSnap("Stool", "StoolSpot", 1.2, 1.0, 0.25):WaitToCenter()
    :AddAnimDown(f:PlaySound("Click", 80)):AddAnimUp(f:PlaySound("Beep", 70)))
kit.Untouchable(f, root, "Stool")
root:Add(f:StopPlaying())

-- Cut-scene: up on the stool, the jar comes down into the hero's hands.
root:Add(kit.Walk(f, "Hero", "HeroStand", "HeroNearStool", 1.0))
  :Add(f:MoveToPoint("Hero", "HeroNearStool", "HeroOnStool", 0.35, "OutQuad"))
  :Add(f:PlaySound("Decor", 90))
  :Add(f:MoveToActor("CookieJar", "Hero", 0.6, 0.2, 1.4))
kit.Cheer(f, root, -1.2)
root:Execute()
