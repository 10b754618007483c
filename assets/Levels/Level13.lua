-- Level 13, "Stargazing": five bright stars over the campsite. Join them in one stroke and
-- the picture they make appears.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World13"):Execute()

-- The sparkle that follows the finger exists before the stroke is built around it.
local setup = f:Sequence()
kit.AddCamera(f, setup)
for i = 1, 5 do
  kit.PlaceAs(f, setup, "Star" .. i, "StarMark", "Mark" .. i, 4)
end
kit.Place(f, setup, "Constellation", "ConstellationSpot", 2)
setup:Add(f:SetAlpha("Constellation", 0))
kit.Place(f, setup, "Sparkle", "SparkleStart", 12)
setup:Execute()

local root = f:Sequence()
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the hero lies back and looks up.
root:Add(f:PlayMusic("Theme", 30))
  :Add(f:Zoom("ZoomStart", "CameraHome", 4.8, kit.UnitsWide, 1.8))
  :Add(kit.Walk(f, "Hero", "HeroStart", "HeroStand", 1.6))
  :Add(f:PlaySound("Think", 70))
  :Add(f:WaitAll()
    :Add(f:Scale("Star1", 1, 1.4, 0.3)):Add(f:Scale("Star3", 1, 1.4, 0.3)):Add(f:Scale("Star5", 1, 1.4, 0.3)))
  :Add(f:WaitAll()
    :Add(f:Scale("Star1", 1.4, 1, 0.3)):Add(f:Scale("Star3", 1.4, 1, 0.3)):Add(f:Scale("Star5", 1.4, 1, 0.3)))
kit.FrameCamera(f, root)

-- The puzzle: one line through all five stars, in any order.
root:Add(f:StartPlaying())
  :Add(f:DrawPattern("StarLine", 0.1, "Mark", 0.5, 0.5, "#BFE6FF"):AddBrushUI("Sparkle", 0, 0))
  :Add(f:StopPlaying())

-- Cut-scene: a dog of stars, and a very pleased hero.
root:Add(f:PlaySound("Decor", 90))
  :Add(f:Fade("Constellation", 0, 1, 0.8))
kit.Cheer(f, root, -0.8)
root:Execute()
