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

return kit
