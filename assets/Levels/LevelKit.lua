-- What every level script does the same way: the camera that frames the layout, the hero in
-- the player's skin, props placed at points, and drags switched on and off.
--   local kit = require("Levels/LevelKit")
local kit = {}

-- Layouts are drawn for a camera 7.2 units wide centred on their point "CameraHome": 100
-- pixels per unit on the 720 x 1280 reference screen. The recorded solutions count on it.
kit.UnitsWide = 7.2

-- Back to the framing the puzzle is played in, after a cut-scene moved or zoomed the camera.
function kit.FrameCamera(f, seq)
  return seq:Add(f:SetUnitsSize(kit.UnitsWide, kit.UnitsWide, 0))
    :Add(f:ComputeResolution())
    :Add(f:SetPosition("Camera", "CameraHome", 0, 0, 0))
end

function kit.AddCamera(f, seq)
  seq:Add(f:CreateActor("Camera"))
  return kit.FrameCamera(f, seq)
end

-- The hero at a point, wearing the skin the player chose (none chosen: the default look).
function kit.AddHero(f, seq, pointName)
  seq:Add(f:CreateActor("Hero"))
  if type(currentSkin) == "string" and currentSkin ~= "" then
    seq:Add(f:ChangeSkin("Hero", currentSkin))
  end
  return seq:Add(f:SetPosition("Hero", pointName, 0, 0, 0))
    :Add(f:SetSortingOrder("Hero", 10))
    :Add(f:PlayAnim("Hero", "idle", true))
end

-- The actor of the row `id` at a point, drawn at `order` among the level's actors.
function kit.Place(f, seq, id, pointName, order)
  return seq:Add(f:CreateActor(id))
    :Add(f:SetPosition(id, pointName, 0, 0, 0))
    :Add(f:SetSortingOrder(id, order))
end

-- The actor `id` built from the row `row` (several actors of one look), like Place.
function kit.PlaceAs(f, seq, id, row, pointName, order)
  return seq:Add(f:CreateActor(id, row))
    :Add(f:SetPosition(id, pointName, 0, 0, 0))
    :Add(f:SetSortingOrder(id, order))
end

-- A walk from one point to another, facing the way it goes, then standing idle.
function kit.Walk(f, id, fromPoint, toPoint, seconds)
  return f:Sequence()
    :Add(f:PlayAnim(id, "walk", true))
    :Add(f:MoveToPoint(id, fromPoint, toPoint, seconds, "Linear"):FaceTarget())
    :Add(f:PlayAnim(id, "idle", true))
end

-- The finger that touches the actor moves it; a locked axis keeps its coordinate.
function kit.Draggable(f, seq, id, lockX, lockY)
  return seq:Add(f:AllowInput(id, true)):Add(f:AllowDrag(id, true, lockX, lockY))
end

function kit.Untouchable(f, seq, id)
  return seq:Add(f:AllowInput(id, false)):Add(f:AllowDrag(id, false, false, false))
end

-- The opening walk of a level: the theme starts, the camera pulls back from "ZoomStart" and
-- the hero walks in from "HeroStart" to `pointName`.
function kit.WalkIn(f, seq, pointName)
  return seq:Add(f:PlayMusic("Theme", 40))
    :Add(f:Zoom("ZoomStart", "CameraHome", 5.0, kit.UnitsWide, 1.4))
    :Add(kit.Walk(f, "Hero", "HeroStart", pointName, 1.6))
end

-- The hero says the text `textId` in a bubble at the layout's point "HeroBubble".
function kit.Say(f, dialogId, textId, side)
  return f:ShowDialog(dialogId, textId, side or "left", 700, 400, 50, "HeroBubble")
end

-- The end of a won level: the hero cheers while the camera zooms by `zoom`, the music
-- stops and the level is complete.
function kit.Cheer(f, seq, zoom)
  return seq:Add(f:WaitAll()
      :Add(f:PlayAnim("Hero", "win", false, 0, 0, 1000))
      :Add(f:CameraZoom(zoom, 0.6)))
    :Add(f:StopSound("Theme"))
    :Add(f:CompleteLevel())
end


-- The opening the later levels share: what `place(seq)` puts in the room, the hero walking
-- in to `stand` (`arrive(seq)` adds to the walk) and saying `textId` as `dialogId`. Returns
-- the level's sequence, framed for play; nothing runs until it is executed.
function kit.Opening(f, o)
  local root = f:Sequence()
  kit.AddCamera(f, root)
  if o.place then o.place(root) end
  kit.AddHero(f, root, "HeroStart")
  kit.WalkIn(f, root, o.stand)
  if o.arrive then o.arrive(root) end
  root:Add(kit.Say(f, o.dialogId, o.textId))
  return kit.FrameCamera(f, root)
end

-- A prop that fades from `from` to `to` after a sound: the change the player brought about.
local function Reveal(f, seq, id, from, to)
  return seq:Add(f:PlaySound("Decor", 90)):Add(f:Fade(id, from, to, 0.4))
end

-- Cables on the box "Box" from each dot "Dot" to its partner; the dim lamp lights up.
function kit.CableLevel(f, o)
  f:LoadWorld(o.world):Execute()
  local root = kit.Opening(f, {stand = "HeroStand", dialogId = o.dialogId, textId = o.textId,
    place = function(seq)
      kit.Place(f, seq, "Box", "PanelSpot", 3)
      kit.Place(f, seq, "Lamp", "LampSpot", 4)
      seq:Add(f:SetAlpha("Lamp", 0.3))
    end})
  root:Add(f:StartPlaying())
    :Add(f:ConnectDotPair("Box", "Dot", 0.15, 0.4))
    :Add(f:StopPlaying())
  Reveal(f, root, "Lamp", 0.3, 1)
  kit.Cheer(f, root, -1.2)
  root:Execute()
end

-- The 12-point grid "Pattern" with the rows `rows` (see ConnectPoints) opens the door.
function kit.PatternLevel(f, o)
  f:LoadWorld(o.world):Execute()
  local root = kit.Opening(f, {stand = "HeroStand", dialogId = "HeroLock", textId = o.textId,
    place = function(seq) kit.Place(f, seq, "Door", "DoorSpot", 4) end})
  root:Add(f:StartPlaying())
    :Add(f:ConnectPoints("Pattern", o.rows[1], o.rows[2], o.rows[3], o.rows[4], ""))
    :Add(f:RemoveActor("Pattern"))
    :Add(f:StopPlaying())
  Reveal(f, root, "Door", 1, 0)
  kit.Cheer(f, root, -1.2)
  root:Execute()
end

-- Two options at the door point: `win` ("A" or "B") fades `obstacle` and walks the hero
-- through; the other shakes the camera and loses.
function kit.ChoiceLevel(f, o)
  f:LoadWorld(o.world):Execute()
  local root = kit.Opening(f, {stand = "HeroDoor", dialogId = "HeroThinks", textId = o.textId,
    place = function(seq) kit.Place(f, seq, o.obstacle, "DoorSpot", 5) end})
  local right = f:Sequence()
    :Add(f:StopPlaying())
    :Add(f:PlaySound("Click", 80))
    :Add(f:WaitMillis(300))
    :Add(f:Fade(o.obstacle, 1, 0, 0.4))
    :Add(kit.Walk(f, "Hero", "HeroDoor", "HeroInside", 1.0))
    :Add(f:PlayAnim("Hero", "win", false, 0, 0, 1000))
    :Add(f:StopSound("Theme"))
    :Add(f:CompleteLevel())
  local wrong = f:Sequence()
    :Add(f:StopPlaying())
    :Add(f:CameraShake(0.4, 0.3))
    :Add(f:PlayAnim("Hero", "fail", false, 0, 0, 900))
    :Add(f:StopSound("Theme"))
    :Add(f:GameOver())
  local a, b = right, wrong
  if o.win == "B" then a, b = wrong, right end
  root:Add(f:StartPlaying())
    :Add(f:CreateActor("ABOptions"))
    :Add(f:ABOptions("ABOptions"):Add("A", a):Add("B", b))
  root:Execute()
end

-- The phone on the table buzzes; the chat `chat` is played out on its screen.
function kit.ChatLevel(f, o)
  f:LoadWorld(o.world):Execute()
  local root = kit.Opening(f, {stand = "HeroSofa", dialogId = "HeroSays", textId = o.textId,
    place = function(seq) kit.Place(f, seq, "Phone", "PhoneSpot", 6) end,
    arrive = function(seq) seq:Add(f:PlaySound("Click", 80)) end})
  root:Add(f:StartPlaying())
    :Add(f:CreateActor("Chat"))
    :Add(f:Chat("Chat", o.chat, o.typingMs, o.requests, o.replies))
    :Add(f:RemoveActor("Chat"))
    :Add(f:StopPlaying())
  kit.Cheer(f, root, -1.2)
  root:Execute()
end

-- `dial` turns round under the finger; `piece` on it must be brought to touch `target`,
-- which rings.
function kit.TurnLevel(f, o)
  f:LoadWorld(o.world):Execute()
  -- The turn registers its pair when it is built, so the props are there first.
  local props = f:Sequence()
  kit.Place(f, props, o.dial, "ClockSpot", 5)
  kit.Place(f, props, o.piece, "HandSpot", 6)
  kit.Place(f, props, o.target, "BellSpot", 5)
  props:Add(f:AddBoxCollider2D(o.piece, 0.6, 0.6))
    :Add(f:AddBoxCollider2D(o.target, 0.6, 0.6))
    :Add(f:Scale(o.piece, 0.5, 0.5, 0))
  props:Execute()
  local root = kit.Opening(f, {stand = "HeroStand", dialogId = o.dialogId, textId = o.textId})
  local ring = f:Sequence()
    :Add(f:PlaySound("Beep", 90))
    :Add(f:CameraShake(0.3, 0.1))
  root:Add(f:StartPlaying())
    :Add(f:RotateGP(o.dial, 1):AddTrigger(o.piece, o.target, ring, 0.6, 0.6, 0.6, 0.6))
    :Add(f:StopPlaying())
  kit.Cheer(f, root, -1.2)
  root:Execute()
end

return kit
