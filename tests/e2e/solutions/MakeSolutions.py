#!/usr/bin/env python3
"""Writes the recorded solution of every shipped level, and the wrong move that loses the
level that can be lost, as input scripts (see engine/input/ScriptedInputSource.h).

Frame 1 is the first frame after the level broadcasts "stplaying". Moves are given in
world units of the level layouts: a drag from one point to another, a stroke along a path
of points (drawn at a steady pace from point to point), or a tap; every level frames its layout with a camera 7.2 units
wide centred on the origin, so a unit is 100 reference pixels and the origin is the centre
of the 720 x 1280 screen. After the winning move and the cut-scene that follows it, the
Next button of the level-complete screen is tapped every half second for twenty seconds, so
a run goes on to the next level even when an interstitial delays the screen. Where the level earns a skin for free, the
skin screen comes over the level-complete screen first: its Claim button is tapped too.

Run from anywhere: python3 tests/e2e/solutions/MakeSolutions.py
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

PIXELS_PER_UNIT = 100
SCREEN_CENTRE = (360, 640)
# Templates/Screens/LevelComplete/LevelCompleteView: "NextLevel", 300 x 100, anchored 330
# pixels below the centre of the full-screen canvas (drawn at the reference resolution).
NEXT_BUTTON = (360, 640 - 330)
# Templates/Screens/SkinReward/ClaimSkinView: "Claim", 340 x 110, centred 210 pixels below
# the centre. The tap is near its lower edge, below the level-complete screen's coin video
# button (400 x 110, 200 below the centre), which it must never press; it lands on nothing
# when no skin screen is up. (On a skin that needs a video, the Next taps land on the skin
# screen's "No thanks" instead, which closes it as well.)
CLAIM_BUTTON = (360, 640 - 210 - 50)
# Templates/Screens/Rate/RateDialog: "Later", 240 x 90, 140 pixels left of and 170 below
# the centre. The rate dialog comes over the level-complete screen after the rate levels.
LATER_BUTTON = (360 - 140, 640 - 170)
RATE_LEVELS = {6, 15, 30}
TAP_EVERY = 30
TAP_FOR = 20 * 60
# The first tap on Next: after every level's closing cut-scene (each under five seconds)
# and the short wait before the level-complete screen, so that the screen is up.
FIRST_TAP_AFTER = 330
HOLD = 4


def screen(point):
    x, y = point
    return (round(SCREEN_CENTRE[0] + x * PIXELS_PER_UNIT, 1), round(SCREEN_CENTRE[1] + y * PIXELS_PER_UNIT, 1))


def event(frame, phase, position):
    x, y = position
    return {"frame": frame, "finger": 0, "phase": phase, "x": x, "y": y}


def drag(start_frame, start, end, frames):
    """Down on `start`, a straight move to `end` over `frames` frames, a short hold, up."""
    a, b = screen(start), screen(end)
    events = [event(start_frame, "down", a)]
    for i in range(1, frames + 1):
        t = i / frames
        events.append(event(start_frame + i, "move", (round(a[0] + (b[0] - a[0]) * t, 1),
                                                      round(a[1] + (b[1] - a[1]) * t, 1))))
    events.append(event(start_frame + frames + HOLD, "up", b))
    return events


def tap(frame, position):
    return [event(frame, "down", position), event(frame + 2, "up", position)]


def stroke(start_frame, path, frames_per_leg):
    """Down on the path's first point, moves along every leg, a short hold, up."""
    points = [screen(p) for p in path]
    events = [event(start_frame, "down", points[0])]
    frame = start_frame
    for a, b in zip(points, points[1:]):
        for i in range(1, frames_per_leg + 1):
            t = i / frames_per_leg
            frame += 1
            events.append(event(frame, "move", (round(a[0] + (b[0] - a[0]) * t, 1), round(a[1] + (b[1] - a[1]) * t, 1))))
    events.append(event(frame + HOLD, "up", points[-1]))
    return events


def world_tap(frame, point):
    return tap(frame, screen(point))


def taps_on_next(after_frame, claim_skin, rate=False):
    """Next every TAP_EVERY frames, the last tap of all on Next; on a rate level, Later on
    the rate dialog first."""
    events = []
    frame = after_frame + FIRST_TAP_AFTER
    if rate:
        events += tap(frame, LATER_BUTTON)
        frame += TAP_EVERY
    while frame <= after_frame + FIRST_TAP_AFTER + TAP_FOR:
        events += tap(frame, NEXT_BUTTON)
        if claim_skin and frame + TAP_EVERY <= after_frame + FIRST_TAP_AFTER + TAP_FOR:
            events += tap(frame + TAP_EVERY // 2, CLAIM_BUTTON)
        frame += TAP_EVERY
    return events


# The gear of levels 21 and 22 turns round (0.6, 1): a finger two units out goes from
# straight above it a quarter turn round, one frame a step, and nudges on at the end.
def quarter_turn(side):
    centre = (0.6, 1.0)
    points = [(centre[0], centre[1] + 2)]
    for step in range(1, 10):
        angle = math.pi / 2 * step / 9
        points.append((round(centre[0] + side * 2 * math.sin(angle), 3), round(centre[1] + 2 * math.cos(angle), 3)))
    points.append((round(points[-1][0] + 0.02 * side, 3), points[-1][1]))
    return points


# The 12-point grid of levels 25 and 26, numbered row by row from the top left: three
# columns two units apart, four rows two units apart from y = 3 down. The finger jumps from
# point to point, so it never crosses the ones between; it first moves off the first point
# a little, which starts the line.
def grid_path(numbers):
    at = [(-2.0 + 2.0 * ((n - 1) % 3), 3.0 - 2.0 * ((n - 1) // 3)) for n in numbers]
    return [at[0], (at[0][0] + 0.2, at[0][1])] + at[1:]


# Screen buttons of the option panel and the chat phone, in world units of the framed screen.
OPTION_A = (-1.7, -4.4)
OPTION_B = (1.7, -4.4)
CHAT_LEFT_REPLY = (-1.3, -4.0)


# Level: the moves that solve it, as (first frame, from, to, frames of movement).
SOLUTIONS = {
    # Slide the doormat off the key, then the key into the lock.
    1: [(10, (1.0, -3.72), (2.9, -3.72), 24), (80, (1.0, -3.72), (1.48, -2.52), 20)],
    # The rain cloud over the fire.
    2: [(10, (-1.6, 3.0), (0.9, 1.4), 25)],
    # The torch up to the switch above the door.
    3: [(10, (-1.2, 0.3), (2.6, 2.6), 30)],
    # Shake the tree (it springs back), then the basket under the apple.
    4: [(10, (1.6, -2.4), (2.3, -2.4), 12), (60, (-1.0, -3.05), (1.9, -3.05), 25)],
    # Draw the curtain.
    5: [(10, (-1.5, 1.8), (0.9, 1.8), 24)],
    # The coin from the coin return into the slot, then the lever all the way down.
    6: [(10, (2.45, -2.55), (2.35, 0.1), 24), (60, (3.15, -0.2), (3.15, -1.2), 15)],
    # The stool let go right under the shelf.
    7: [(10, (-2.3, -2.9), (2.2, -2.9), 30)],
    # The food can over the fish bowl.
    8: [(10, (1.8, -3.0), (-2.1, 3.6), 36)],
    # Swat the mosquito on the wall, then the light switch.
    9: [("tap", 10, (1.6, 1.4)), ("tap", 40, (3.0, 0.2))],
    # Both cushions off the remote, then pick the remote up.
    10: [(10, (-2.3, -1.3), (-2.9, -3.1), 24), (50, (-1.0, -1.3), (-0.2, -3.1), 24), ("tap", 110, (-1.65, -1.45))],
    # The wheel down two numbers, to 3.
    11: [(10, (0.8, 0.9), (0.8, -1.3), 44)],
    # The signal up one, to the walking man.
    12: [(10, (0.6, 1.2), (0.6, 2.3), 22)],
    # One line through the five stars.
    13: [("stroke", 10, [(-2.6, 2.8), (-1.4, 0.8), (0.0, 2.2), (1.4, 0.8), (2.6, 2.8)], 12)],
    # The thread through the four holes, the finger 0.6 below the needle's point.
    14: [("stroke", 10, [(0.4, 0.35), (0.95, 0.0), (0.4, -0.4), (0.95, -0.8)], 12)],
    # A ramp from under the ledge down to the hoop, then the button.
    15: [("stroke", 10, [(-1.9, 1.3), (1.6, -0.9)], 30), ("tap", 60, (-2.9, -1.6))],
    # A short line of seed above the feeder; it falls onto it.
    16: [("stroke", 10, [(1.0, 1.2), (1.8, 1.2)], 10)],
    # Rub the panel in two passes.
    17: [("stroke", 10, [(-1.4, -0.35), (1.4, -0.35), (1.4, -0.85), (-1.4, -0.85)], 16)],
    # Wipe the pane row by row.
    18: [("stroke", 10, [(-1.3, 2.3), (1.7, 2.3), (1.7, 1.3), (-1.3, 1.3), (-1.3, 0.3), (1.7, 0.3)], 14)],
    # Shoot while the arrow still points at the apple.
    19: [("tap", 2, (0.0, 0.0))],
    # Shoot at once: the arrow swings off the balloon.
    20: [("tap", 2, (0.0, 0.0))],
    # A quarter turn clockwise round the gear's centre, from straight above it.
    21: [("stroke", 10, quarter_turn(1), 1)],
    # A quarter turn against the clock.
    22: [("stroke", 10, quarter_turn(-1), 1)],
    # Each cable to the socket of its colour.
    23: [(10, (-2.0, 2.6), (2.0, 0.2), 2), (30, (-2.0, 1.0), (2.0, 2.6), 2), (50, (-2.0, -0.6), (2.0, -0.6), 2)],
    # The two cables crossed over.
    24: [(10, (-2.0, 2.6), (2.0, -0.6), 2), (30, (-2.0, -0.6), (2.0, 2.6), 2)],
    # The lock's pattern, point to point: 1, 3, 5, 7, 11.
    25: [("stroke", 10, grid_path([1, 3, 5, 7, 11]), 1)],
    # 2, 4, 6, 8.
    26: [("stroke", 10, grid_path([2, 4, 6, 8]), 1)],
    # Option A.
    27: [("tap", 10, OPTION_A)],
    # Option B.
    28: [("tap", 10, OPTION_B)],
    # Mom's two questions, each answered with the left reply once it shows.
    29: [("tap", 104, CHAT_LEFT_REPLY), ("tap", 210, CHAT_LEFT_REPLY)],
    # Three exchanges.
    30: [("tap", 92, CHAT_LEFT_REPLY), ("tap", 186, CHAT_LEFT_REPLY), ("tap", 280, CHAT_LEFT_REPLY)],
}

# Levels after which the player is given a skin for free (the World rows' skin rewards, with
# the first of them free).
FREE_SKIN_LEVELS = {4}

# Level: the wrong move that loses it.
LOSING_MOVES = {
    # Oil on the fire.
    2: [(10, (2.6, -3.15), (0.9, -3.0), 20)],
    # Four scribbles and no hoop: the fourth stroke is one too many.
    15: [("stroke", 10 + 30 * k, [(-1.0 + 0.5 * k, 0.5), (-0.6 + 0.5 * k, 0.2)], 6) for k in range(4)],
    # A shot half a second late flies off past the balloon.
    20: [("tap", 45, (0.0, 0.0))],
    # The wrong option of each.
    27: [("tap", 10, OPTION_B)],
    28: [("tap", 10, OPTION_A)],
}


def move_events(move):
    if move[0] == "tap":
        _, frame, point = move
        return world_tap(frame, point)
    if move[0] == "stroke":
        _, frame, path, frames_per_leg = move
        return stroke(frame, path, frames_per_leg)
    first, start, end, frames = move
    return drag(first, start, end, frames)


# A near miss on every level that has a move to be missed: none of them wins (nor loses).
WRONG_MOVES = {
    # The stool let go in the middle of the room: it flies back.
    7: [(10, (-2.3, -2.9), (-0.4, -2.9), 30)],
    # The food can let go half way up.
    8: [(10, (1.8, -3.0), (0.0, 0.3), 36)],
    # The light switch, with the mosquito still on the wall.
    9: [("tap", 10, (3.0, 0.2))],
    # The remote under both cushions.
    10: [("tap", 10, (-1.65, -1.45))],
    # The wheel down one number only.
    11: [(10, (0.8, 0.9), (0.8, -0.2), 22)],
    # The signal down, away from the walking man.
    12: [(10, (0.6, 1.2), (0.6, 0.1), 22)],
    # A line through four of the five stars.
    13: [("stroke", 10, [(-2.6, 2.8), (-1.4, 0.8), (0.0, 2.2), (1.4, 0.8)], 12)],
    # The thread through three holes of the four.
    14: [("stroke", 10, [(0.4, 0.35), (0.95, 0.0), (0.4, -0.4)], 12)],
    # A ramp that leads nowhere near the hoop, and no press on the button.
    15: [("stroke", 10, [(-1.0, -1.0), (0.0, -1.2)], 20)],
    # Seed drawn over the ground, far from the feeder.
    16: [("stroke", 10, [(-2.4, 1.2), (-1.6, 1.2)], 10)],
    # The panel rubbed from the left, its right third left covered.
    17: [("stroke", 10, [(-1.4, -0.6), (-0.1, -0.6)], 16)],
    # Only the top row of the pane wiped.
    18: [("stroke", 10, [(-1.3, 2.3), (1.7, 2.3)], 14)],
    # A shot while the arrow points above the apple.
    19: [("tap", 72, (0.0, 0.0))],
    # The gears turned the wrong way round.
    21: [("stroke", 10, quarter_turn(-1), 1)],
    22: [("stroke", 10, quarter_turn(1), 1)],
    # Every cable straight across, to the wrong colour.
    23: [(10, (-2.0, 2.6), (2.0, 2.6), 2), (30, (-2.0, 1.0), (2.0, 1.0), 2)],
    24: [(10, (-2.0, 2.6), (2.0, 2.6), 2), (30, (-2.0, -0.6), (2.0, -0.6), 2)],
    # The pattern with its last point wrong.
    25: [("stroke", 10, grid_path([1, 3, 5, 7, 8]), 1)],
    26: [("stroke", 10, grid_path([2, 4, 6, 9]), 1)],
}


# Levels whose ending takes longer to come after the last move: the frames the taps on Next
# wait longer (the ball of level 15 still has to roll into the hoop).
LATE_ENDINGS = {15: 240}


def script(moves, tap_next, claim_skin=False, late=0, rate=False):
    events = []
    for move in moves:
        events += move_events(move)
    if tap_next:
        events += taps_on_next(events[-1]["frame"] + late, claim_skin, rate)
    return events


# The screen flows outside the levels, each played from the moment its screen shows. Buttons
# in reference pixels, from the templates of Templates/Screens/Mansion and /Renters.
# MansionView: "NextLevelButton", 200 x 90, 230 right of and 330 below the centre.
MANSION_NEXT = (360 + 230, 640 - 330)
# MansionView: the decor bar, 200 high and 16 above the bottom edge, its offers (150 x 170)
# laid out from the middle; the intro shows one offer only, the free one.
DECOR_OFFER = (360, 16 + 100)
# RenterView: the options (640 x 290, 24 apart) stacked from the top of a box whose top edge
# is 280 above the centre (the box 880 high, 80 below the centre). Each option's Claim
# (220 x 64) sits in its lower corner: the left one on the first option (the video renter),
# the right one on the second (the coin renter).
SECOND_RENTER_CLAIM = (360 + 320 - 110, 640 + 360 - 290 - 24 - 290 + 32)
# AcceptNewRenterView: "NextLevel", 220 x 90, 24 in from the right edge and 200 up from the
# bottom.
ACCEPT_NEXT = (720 - 24 - 110, 200 + 45)
# RenterCollectDueView: the panel (640 x 420) 60 above the bottom edge, its "Collect" 50 below
# the panel's centre.
COLLECT_RENT = (360, 60 + 210 - 50)


def taps(first, position, count):
    events = []
    for k in range(count):
        events += tap(first + k * TAP_EVERY, position)
    return events


FLOWS = {
    # The intro's walk and dialogue (about five seconds), the mansion coming up, the free
    # decor placed, then on to the next level.
    "Mansion": tap(600, DECOR_OFFER) + taps(720, MANSION_NEXT, TAP_FOR // TAP_EVERY),
    # The coin renter, then the mansion welcoming them opens its next-level button.
    "RenterOffer": tap(30, SECOND_RENTER_CLAIM) + taps(300, ACCEPT_NEXT, TAP_FOR // TAP_EVERY),
    # The rent by video (the play-through fills every video), then the mansion's next level.
    "RentDue": tap(90, COLLECT_RENT) + taps(360, MANSION_NEXT, TAP_FOR // TAP_EVERY),
}


def write(path, events):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write('{"events": [\n')
        f.write(",\n".join("  " + json.dumps(e) for e in events))
        f.write("\n]}\n")


def main():
    for level, moves in SOLUTIONS.items():
        write(os.path.join(HERE, "Level%d.json" % level),
              script(moves, True, level in FREE_SKIN_LEVELS, LATE_ENDINGS.get(level, 0), level in RATE_LEVELS))
    for name, events in FLOWS.items():
        write(os.path.join(HERE, name + ".json"), events)
    for level, moves in LOSING_MOVES.items():
        write(os.path.join(HERE, "lose", "Level%d.json" % level), script(moves, False))
    for level, moves in WRONG_MOVES.items():
        write(os.path.join(HERE, "wrong", "Level%d.json" % level), script(moves, False))


if __name__ == "__main__":
    main()
