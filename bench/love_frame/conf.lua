-- Headless: no window, graphics or audio, only the timer, physics and maths.
function love.conf(t)
  t.identity = "kelvra_love_frame"
  t.console = false
  t.window = false
  t.modules.window = false
  t.modules.graphics = false
  t.modules.audio = false
  t.modules.sound = false
  t.modules.image = false
  t.modules.font = false
  t.modules.video = false
  t.modules.joystick = false
  t.modules.touch = false
  t.modules.mouse = false
  t.modules.keyboard = false
  t.modules.system = false
  t.modules.thread = false
  t.modules.physics = true
  t.modules.math = true
  t.modules.timer = true
  t.modules.event = true
  t.modules.data = true
end
