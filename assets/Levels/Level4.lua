-- Level 4, "Apple picking": the last apple hangs too high. Shaking the tree drops it, and
-- only a basket underneath catches it whole: both are needed, in either order.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World4"):Execute()

-- The apple and the basket exist before the script goes on: the landing below is watched
-- on the apple's own object.
local setup = f:Sequence()
kit.AddCamera(f, setup)
kit.Place(f, setup, "Tree", "TreeSpot", 2)
kit.Place(f, setup, "Apple", "AppleSpot", 3)
kit.Place(f, setup, "Basket", "BasketStart", 5)
setup:Execute()

local root = f:Sequence()
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the hero walks up, jumps for the apple and misses.
root:Add(f:PlayMusic("Theme", 40))
  :Add(f:Zoom("ZoomStart", "CameraHome", 5.0, kit.UnitsWide, 2.0))
  :Add(kit.Walk(f, "Hero", "HeroStart", "HeroStand", 1.8))
  :Add(f:WaitMillis(200))
  :Add(f:PlayAnim("Hero", "win", false, 0, 0, 700))
  :Add(f:PlaySound("Beep", 70))
  :Add(f:PlayAnim("Hero", "fail", false, 0, 0, 700))
  :Add(f:PlayAnim("Hero", "idle", true))
kit.FrameCamera(f, root)
kit.Draggable(f, root, "Tree", false, true)
kit.Draggable(f, root, "Basket", false, true)

-- The puzzle: a shake pulls the tree a little way aside, and it springs back when let go.
root:Add(f:StartPlaying())
  :Add(f:PivotSnap("Tree", "TreeSpot", 0.25))
  :Add(f:ListenDrag("Tree"):OnSelect(f:PlaySound("Noise", 60)))
  :Add(f:WaitAll()
    :Add(f:Drag("Basket", "UnderApple", 0.8, 1.0, 0, 0):OnSelect(f:PlaySound("Click", 80)))
    :Add(f:WaitDragOut("Tree", "TreeSpot", 0.6, 2.0, 0, 0)))
  :Add(f:StopPlaying())

-- Cut-scene: the apple falls, lands in the basket and the hero picks it up.
root:Add(f:WaitMillis(400))
kit.Untouchable(f, root, "Tree")
root:Add(f:AddBoxCollider2D("Basket", 1.2, 0.6))
  :Add(f:AddCircleCollider2D("Apple", 0.33))
  :Add(f:AddRigidbody2D("Apple", false))
  :Add(f:WaitAny()
    :Add(f:WaitTrigger():Add("Apple", "Basket"))
    :Add(f:WaitSecs(3)))
  :Add(f:PlaySound("Decor", 90))
  :Add(kit.Walk(f, "Hero", "HeroStand", "HeroBasket", 1.2))
kit.Cheer(f, root, -1.2)
root:Execute()
