-- A bare runtime's level frame: 30 actors tweened with out-quad easing and 10 dynamic
-- bodies kept in motion inside a closed box (no sleeping, bouncy), stepped at a fixed
-- 1/60 s for N frames, then quit.
--
--   love bench/love_frame [FRAMES]      (FRAMES defaults to 6000)

local STEP = 1 / 60
local ACTORS = 30
local BODIES = 10

local function outQuad(t) return t * (2 - t) end

local actors = {}
local world
local bodies = {}
-- Read once the run ends, so nothing of the work can be skipped.
local checksum = 0

local function newTween(actor)
  actor.fromX, actor.fromY = actor.x, actor.y
  actor.toX = (actor.index * 37) % 11 - 5
  actor.toY = (actor.index * 53 + actor.laps * 7) % 9 - 4
  actor.elapsed = 0
  actor.duration = 0.5 + (actor.index % 5) * 0.25
end

local function setup()
  for i = 1, ACTORS do
    local actor = { index = i, x = 0, y = 0, laps = 0 }
    newTween(actor)
    actors[i] = actor
  end
  world = love.physics.newWorld(0, -9.81, false)
  local box = love.physics.newBody(world, 0, 0, "static")
  love.physics.newFixture(box, love.physics.newChainShape(true, -8, -6, 8, -6, 8, 6, -8, 6))
  for i = 1, BODIES do
    local body = love.physics.newBody(world, (i - 5) * 1.2, 2 + i * 0.3, "dynamic")
    local fixture = love.physics.newFixture(body, love.physics.newCircleShape(0.4), 1)
    fixture:setRestitution(1)
    fixture:setFriction(0)
    body:setLinearVelocity(3 + i, 2 - i)
    bodies[i] = body
  end
end

local function updateActors(dt)
  for i = 1, ACTORS do
    local a = actors[i]
    a.elapsed = a.elapsed + dt
    local t = math.min(a.elapsed / a.duration, 1)
    local k = outQuad(t)
    a.x = a.fromX + (a.toX - a.fromX) * k
    a.y = a.fromY + (a.toY - a.fromY) * k
    if t >= 1 then
      a.laps = a.laps + 1
      newTween(a)
    end
  end
end

function love.run()
  local frames = tonumber(arg[2]) or tonumber(arg[1]) or 6000
  setup()
  return function()
    for _ = 1, frames do
      love.event.pump()
      for name in love.event.poll() do
        if name == "quit" then return 0 end
      end
      updateActors(STEP)
      world:update(STEP)
    end
    for i = 1, BODIES do
      checksum = checksum + bodies[i]:getX()
    end
    if os.getenv("LOVE_FRAME_VERBOSE") then print("checksum", checksum, actors[1].x) end
    return 0
  end
end
