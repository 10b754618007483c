-- Level 17, "Scratch card": three stars under the silver win the prize. Scratch it off
-- with a coin.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World17"):Execute()

-- The coin that follows the finger exists before the eraser is built around it.
local setup = f:Sequence()
kit.AddCamera(f, setup)
kit.Place(f, setup, "ScratchCard", "CardSpot", 2)
for i = 1, 3 do
  kit.PlaceAs(f, setup, "Star" .. i, "CardStar", "Star" .. i, 3)
end
kit.Place(f, setup, "Coin", "CoinStart", 5)
setup:Add(f:SetSortingLayer("Coin", "Foreground"))
  :Add(f:Scale("Coin", 0.5, 0.5, 0))
setup:Execute()

local root = f:Sequence()
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the hero buys a card and holds his breath.
root:Add(f:PlayMusic("Theme", 35))
  :Add(f:Zoom("ZoomStart", "CameraHome", 4.6, kit.UnitsWide, 1.6))
  :Add(kit.Walk(f, "Hero", "HeroStart", "HeroStand", 1.4))
  :Add(f:PlaySound("ClaimCoin", 80))
  :Add(f:PlayAnim("Hero", "win", false, 0, 0, 600))
  :Add(f:PlayAnim("Hero", "idle", true))
kit.FrameCamera(f, root)

-- The puzzle: rub the silver panel away; the coin follows the finger.
root:Add(f:StartPlaying())
  :Add(f:Erase("Scratcher", 0.35, "PanelSpot", 3.0, 1.0, 3, 1):AddBrushUI("Coin", 0.2, -0.2))
  :Add(f:StopPlaying())

-- Cut-scene: three stars, a winner.
root:Add(f:PlaySound("Decor", 90))
  :Add(f:WaitAll()
    :Add(f:Scale("Star1", 1, 1.3, 0.2)):Add(f:Scale("Star2", 1, 1.3, 0.2)):Add(f:Scale("Star3", 1, 1.3, 0.2)))
  :Add(f:PlaySound("ClaimCoin", 90))
kit.Cheer(f, root, -1.0)
root:Execute()
