-- Level 15, "Hoop": one ball on a high ledge, one hoop down by the fence. Draw the ball a way
-- in, then press the button to let it go. Four strokes at most, the press included; a ball
-- that lands on the ground loses the level.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World15"):Execute()

-- The ball, the hoop and the ground exist before the conditions below watch them: the
-- steps that take a frame (the turn, the scale) come after them.
local setup = f:Sequence()
kit.Place(f, setup, "Ledge", "LedgeSpot", 3)
setup:Add(f:AddBoxCollider2D("Ledge", 2.0, 0.4))
kit.Place(f, setup, "Ball", "BallSpot", 6)
setup:Add(f:AddCircleCollider2D("Ball", 0.5))
kit.Place(f, setup, "Hoop", "HoopSpot", 7)
setup:Add(f:AddBoxCollider2D("Hoop", 1.0, 0.5):SetTrigger(true):AddOffsets(0, -0.1))
kit.Place(f, setup, "GoButton", "GoSpot", 4)
kit.Place(f, setup, "Ground", "GroundSpot", 0)
kit.AddCamera(f, setup)
setup:Add(f:RotateZ("Ledge", -6, 0))
  :Add(f:ScaleTransform("Ball", 0.6, 0.6, 0))
setup:Execute()

local win = f:Sequence()
  :Add(f:StopPlaying())
  :Add(f:PlaySound("Decor", 90))
  :Add(kit.Walk(f, "Hero", "HeroStand", "HeroWin", 1.2))
kit.Cheer(f, win, -1.0)
local lose = f:Sequence()
  :Add(f:PlaySound("Noise", 80))
  :Add(f:PlayAnim("Hero", "fail", false, 0, 0, 900))
  :Add(f:StopSound("Theme"))
  :Add(f:GameOver())

local root = f:Sequence()
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the hero throws the ball up; it lands on the ledge and stays there.
root:Add(f:PlayMusic("Theme", 40))
  :Add(f:Zoom("ZoomStart", "CameraHome", 5.0, kit.UnitsWide, 1.6))
  :Add(kit.Walk(f, "Hero", "HeroStart", "HeroStand", 1.4))
  :Add(f:PlayAnim("Hero", "fail", false, 0, 0, 700))
  :Add(f:PlaySound("Think", 70))
  :Add(f:PlayAnim("Hero", "idle", true))
kit.FrameCamera(f, root)

-- The puzzle.
root:Add(f:StartPlaying())
  :Add(f:WaitAll()
    :Add(f:DrawPhysics("Lines", 0.12, "#3B2F2A"):LimitedLine(4)
      :AddWaitComplete(f:WaitTrigger():Add("Ball", "Hoop"), win)
      :AddWaitFailed(f:WaitTrigger():Add("Ball", "Ground"), lose))
    :Add(f:Sequence()
      :Add(f:TouchArea("GoSpot", 0.9, 0.7, 0, 0))
      :Add(f:PlaySound("Click", 90))
      :Add(f:Scale("GoButton", 1, 0.8, 0.1))
      :Add(f:AddRigidbody2D("Ball", false))))
root:Execute()
