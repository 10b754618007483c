-- Level 30, "One more thing": Mom texts again with a favour to ask. Three messages, three
-- replies, and the last level of the season is done.
local f = cmdFactory
local kit = require("Levels/LevelKit")

f:LoadWorld("World30"):Execute()

local root = f:Sequence()
kit.AddCamera(f, root)
kit.Place(f, root, "Phone", "PhoneSpot", 6)
kit.AddHero(f, root, "HeroStart")

-- Cut-scene: the hero comes home and the phone buzzes.
root:Add(f:PlayMusic("Theme", 40))
  :Add(f:Zoom("ZoomStart", "CameraHome", 5.0, kit.UnitsWide, 1.4))
  :Add(kit.Walk(f, "Hero", "HeroStart", "HeroSofa", 1.6))
  :Add(f:PlaySound("Click", 80))
  :Add(f:ShowDialog("HeroSays", "Dialog_L30_Ring", "left", 700, 400, 50, "HeroBubble"))
kit.FrameCamera(f, root)

-- The puzzle: the chat on the phone's screen.
root:Add(f:StartPlaying())
  :Add(f:CreateActor("Chat"))
  :Add(f:Chat("Chat", "L30_Hero_Mom", 1000, 3, 3))
  :Add(f:RemoveActor("Chat"))
  :Add(f:StopPlaying())

-- Cut-scene: the hero smiles at the phone.
root:Add(f:WaitAll()
    :Add(f:PlayAnim("Hero", "win", false, 0, 0, 1000))
    :Add(f:CameraZoom(-1.2, 0.6)))
  :Add(f:StopSound("Theme"))
  :Add(f:CompleteLevel())
root:Execute()
