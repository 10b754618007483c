-- The developer's builder showcase: one actor of every builder kind on the developer's
-- layout, then the level signals in their usual order. No level row names it; tools and
-- tests run it with a world row of their own for the "DevBuilders" world.
local f = cmdFactory

local actors = {
  "Hero", "Root", "Mom", "Mock", "Scanner", "Dialog", "Eraser", "OverlayImage", "Chat", "Camera",
  "ConnectPoints", "Hint", "Ground", "Aim", "Bridge", "ABOptions",
}

local root = f:Sequence():Add(f:LoadWorld("DevBuilders"))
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
