-- Level 30, "One more thing": Mom texts again with a favour to ask. Three messages, three
-- replies, and the last level of the season is done.
local kit = require("Levels/LevelKit")

kit.ChatLevel(cmdFactory, {world = "World30", textId = "Dialog_L30_Ring", chat = "L30_Hero_Mom", typingMs = 1000,
  requests = 3, replies = 3})
