-- 30 actors moving on out-quad tweens and 10 dynamic Box2D bodies falling onto a floor,
-- stepped once at a fixed 1/60 s, then the runtime quits.
local STEP = 1 / 60
local ACTORS = 30
local BODIES = 10

local function outQuad(t) return t * (2 - t) end

local Tween = {}
Tween.__index = Tween

function Tween.new(subject, target, duration)
  local from = {}
  for key in pairs(target) do from[key] = subject[key] end
  return setmetatable({subject = subject, from = from, target = target, duration = duration, clock = 0}, Tween)
end

function Tween:update(dt)
  self.clock = math.min(self.clock + dt, self.duration)
  local k = outQuad(self.clock / self.duration)
  for key, to in pairs(self.target) do
    self.subject[key] = self.from[key] + (to - self.from[key]) * k
  end
  return self.clock >= self.duration
end

local world
local actors = {}
local bodies = {}
local frames = 0

function love.load()
  love.physics.setMeter(100)
  world = love.physics.newWorld(0, -9.81 * 100, true)
  local floor = love.physics.newBody(world, 360, 0, "static")
  love.physics.newFixture(floor, love.physics.newRectangleShape(720, 20))
  for i = 1, BODIES do
    local body = love.physics.newBody(world, 60 * i, 600 + 40 * i, "dynamic")
    local fixture = love.physics.newFixture(body, love.physics.newRectangleShape(40, 40), 1)
    fixture:setRestitution(0.2)
    bodies[i] = body
  end
  for i = 1, ACTORS do
    local actor = {name = "Actor" .. i, x = 24 * i, y = 100, scale = 0.5, rotation = 0}
    actor.tween = Tween.new(actor, {x = 720 - 24 * i, y = 1100, scale = 1, rotation = math.pi}, 0.5 + i / 60)
    actors[i] = actor
  end
end

function love.update()
  world:update(STEP)
  for _, actor in ipairs(actors) do actor.tween:update(STEP) end
  frames = frames + 1
  if frames >= 1 then love.event.quit(0) end
end
