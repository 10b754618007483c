-- The reference scene for the start-up benchmark: a bare LÖVE runtime with no window,
-- graphics or audio, so only what a headless start of our game also does is compared.
function love.conf(t)
  t.identity = "kelvra-startup-reference"
  t.console = false
  t.window = false
  t.modules.window = false
  t.modules.graphics = false
  t.modules.audio = false
  t.modules.sound = false
  t.modules.video = false
  t.modules.joystick = false
  t.modules.touch = false
  t.modules.mouse = false
  t.modules.keyboard = false
  t.modules.image = false
  t.modules.font = false
  t.modules.physics = true
  t.modules.timer = true
  t.modules.event = true
  t.modules.math = true
  t.modules.data = false
  t.modules.system = false
  t.modules.thread = false
end
