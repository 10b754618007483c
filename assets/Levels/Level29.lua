-- Level 29, "Mom is texting": the phone buzzes on the table. Mom wants to know where the
-- hero is and whether he ate; answer her twice and she is happy.
local kit = require("Levels/LevelKit")

kit.ChatLevel(cmdFactory, {world = "World29", textId = "Dialog_L29_Buzz", chat = "L29_Hero_Mom", typingMs = 1200,
  requests = 2, replies = 2})
