-- Level 1 for now: one actor of every builder kind on the developer's layout, then the
-- level signals in their usual order. The playable first level replaces it.
local f = cmdFactory

local actors = {
  "Hero", "Root", "Mom", "Mock", "Scanner", "Dialog", "Eraser", "OverlayImage", "Chat", "Camera",
  "ConnectPoints", "Hint", "Ground", "Aim", "Bridge", "ABOptions",
}

local root = f:Sequence():Add(f:LoadWorld("World1"))
for _, id in ipairs(actors) do
  root:Add(f:CreateActor(id))
end

root:Add(f:WaitMillis(100))
  :Add(f:StartPlaying())
  :Add(f:WaitAny():Add(f:WaitSecs(1)):Add(f:WaitMillis(500)))
  :Add(f:StopPlaying())
  :Add(f:WaitSecs(1))
  :Add(f:CompleteLevel())
root:Execute()
