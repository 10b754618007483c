-- Level 20, "Balloon stall": one dart to win the prize. The bow swings from the balloon over
-- to the right; shoot while it points at the balloon. A dart that flies off past the stall
-- loses the game.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World20"):Execute()

-- The aim registers its targets when it is built, so the props are there first.
local props = f:Sequence()
kit.Place(f, props, "Ball", "BalloonSpot", 6)
kit.Place(f, props, "Bow", "BowSpot", 7)
kit.Place(f, props, "Dart", "BowSpot", 8)
kit.Place(f, props, "Box", "CeilingSpot", 1)
props:Add(f:AddBoxCollider2D("Box", 1, 1))
props:Execute()

local root = f:Sequence()
kit.AddCamera(f, root)
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the hero walks up to the stall.
kit.WalkIn(f, root, "HeroStand")
  :Add(kit.Say(f, "HeroAims", "Dialog_L20_Prize"))
kit.FrameCamera(f, root)

-- The balloon pops and the prize is won; a dart that flies off loses. Each ends the level
-- itself, so nothing runs after a miss.
local pop = f:Sequence()
  :Add(f:StopPlaying())
  :Add(f:PlaySound("Click", 80))
  :Add(f:MoveToPoint("Ball", "BalloonSpot", "BalloonGround", 0.6, "InQuad"))
kit.Cheer(f, pop, -1.2)
local miss = f:Sequence()
  :Add(f:StopPlaying())
  :Add(f:PlayAnim("Hero", "fail", false, 0, 0, 900))
  :Add(f:StopSound("Theme"))
  :Add(f:GameOver())
root:Add(f:StartPlaying())
  :Add(f:Aim("Bow", "Dart", "BalloonSpot", "AimRight", 1.0, 2.0, 0, false)
    :AddTrigger("Ball", pop, "Balloon_")
    :AddPlaneTriggerOutRange("Box", 50, 50, true, miss))
root:Execute()
