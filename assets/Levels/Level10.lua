-- Level 10, "Remote control": the match starts in a minute and the remote is somewhere under
-- the sofa cushions. Move them aside until it shows, then grab it.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World10"):Execute()

local root = f:Sequence()
kit.AddCamera(f, root)
kit.Place(f, root, "Remote", "RemoteSpot", 3)
kit.PlaceAs(f, root, "Cushion1", "Cushion", "Cushion1Spot", 5)
kit.PlaceAs(f, root, "Cushion2", "Cushion", "Cushion2Spot", 6)
kit.Place(f, root, "TVGlow", "TVScreen", 2)
root:Add(f:SetAlpha("TVGlow", 0))
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the hero rushes in and pats his pockets.
root:Add(f:PlayMusic("Theme", 40))
  :Add(f:Zoom("ZoomStart", "CameraHome", 4.8, kit.UnitsWide, 1.6))
  :Add(kit.Walk(f, "Hero", "HeroStart", "HeroStand", 1.8))
  :Add(f:PlayAnim("Hero", "fail", false, 0, 0, 800))
  :Add(f:PlaySound("Think", 70))
  :Add(f:PlayAnim("Hero", "idle", true))
  :Add(kit.Say(f, "HeroSearches", "Dialog_L10_Remote", "right"))
kit.FrameCamera(f, root)
kit.Draggable(f, root, "Cushion1", false, false)
kit.Draggable(f, root, "Cushion2", false, false)

-- The puzzle: nothing may lie on the remote any more; then a tap picks it up.
root:Add(f:StartPlaying())
  :Add(f:ListenDrag("Cushion1"):OnSelect(f:PlaySound("Click", 70)))
  :Add(f:ListenDrag("Cushion2"):OnSelect(f:PlaySound("Click", 70)))
  :Add(f:WaitReveal("Remote"))
  :Add(f:PlaySound("Think", 80))
  :Add(f:Scale("Remote", 1, 1.3, 0.15))
  :Add(f:Scale("Remote", 1.3, 1, 0.15))
  :Add(f:AllowInput("Remote", true))
  :Add(f:Touch("Remote"))
kit.Untouchable(f, root, "Cushion1")
kit.Untouchable(f, root, "Cushion2")
root:Add(f:StopPlaying())

-- Cut-scene: the television comes on and the hero settles in.
root:Add(f:PlaySound("Click", 90))
  :Add(f:Fade("TVGlow", 0, 1, 0.3))
  :Add(kit.Walk(f, "Hero", "HeroStand", "HeroSofa", 1.0))
kit.Cheer(f, root, -1.0)
root:Execute()
