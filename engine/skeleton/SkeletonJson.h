#pragma once

// The skeleton file: one JSON object, every length in the file's own units (scaled to
// world units by "scale" when read), angles in degrees counter-clockwise, times in
// seconds, colours [r, g, b] or [r, g, b, a] in 0..1. Names are exact and unique within
// their list. Keys not listed are ignored.
//
// {
//   "format": "kelvra-skeleton", "version": 1,     optional; another format or version is refused
//   "name": "Hero",                                 optional; the file name otherwise
//   "scale": 0.01,                                  world units per file unit; 0.01 when absent
//   "atlas": "Hero/Hero.atlas.json",                sprite atlas of the regions, relative to
//                                                   this file's folder; optional (no pictures)
//   "bones": [                                      at least one; a parent comes before its children
//     {"name": "root"},
//     {"name": "hip", "parent": "root", "x": 0, "y": 60, "rotation": 0,
//      "scaleX": 1, "scaleY": 1, "length": 20}      all but "name" optional
//   ],
//   "slots": [                                      the setup draw order, back to front
//     {"name": "body", "bone": "hip", "attachment": "body", "color": [1, 1, 1, 1],
//      "dark": [0, 0, 0]}
//   ],                                              "attachment" (setup), "color" and "dark" optional
//   "skins": [                                      "default" is the fallback of every skin
//     {"name": "default", "attachments": [
//       {"slot": "body", "name": "body", "type": "region", "region": "body_red",
//        "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1,
//        "width": 40, "height": 60, "color": [1, 1, 1, 1]},
//       {"slot": "body", "name": "cloth", "type": "mesh", "region": "cloth",
//        "vertices": [[x, y], ...], "uvs": [[u, v], ...], "triangles": [0, 1, 2, ...]},
//       {"slot": "hit", "name": "hit", "type": "boundingbox", "vertices": [[x, y], ...]}
//     ]}
//   ],
//   "events": [{"name": "step", "int": 0, "float": 0, "string": ""}],
//   "animations": [
//     {"name": "walk", "duration": 0.8,
//      "bones": [{"bone": "hip",
//                 "rotate": [{"time": 0, "angle": 10, "curve": "stepped"}],
//                 "translate": [{"time": 0, "x": 0, "y": 5}],
//                 "scale": [{"time": 0, "x": 1, "y": 1.1, "curve": [0.25, 0, 0.75, 1]}]}],
//      "slots": [{"slot": "eyes",
//                 "attachment": [{"time": 0, "name": "eyes_closed"}, {"time": 0.1, "name": null}],
//                 "color": [{"time": 0, "color": [1, 1, 1, 1]}]}],
//      "events": [{"time": 0.4, "name": "step", "int": 1, "float": 0.5, "string": "left"}]}
//   ]
// }
//
// Region: a rectangle "width" x "height" (the region's pixel size when absent) centred at
// (x, y) in its bone's space, turned and scaled. "region" names the atlas sprite (the
// attachment's name when absent). Mesh: "uvs" place each vertex in its region as
// fractions from the region's top left; "triangles" index the vertices in threes. Mesh and
// bounding-box vertices are either all [x, y] in the slot bone's space or all weighted:
// each a list of [bone, x, y, weight] over the bones that move it. Keys: "rotate" angles
// are added to the bone's setup rotation, "translate" offsets to its setup position,
// "scale" factors multiply its setup scale; "attachment" names (null: none) and "color"
// replace the slot's. A key's "curve" ("linear" when absent, "stepped", or a bezier
// [cx1, cy1, cx2, cy2] with both x controls in 0..1) eases towards the next key. Keys go
// in time order from 0; an animation lasts "duration" seconds, its last key's time when
// absent. A slot's "dark" colour (black when absent; its alpha is not used) replaces the
// black of its pictures where the renderer tints black. Events take their defaults from "events"; a key's "int",
// "float" and "string" override them.

#include <memory>
#include <string_view>

#include "engine/skeleton/SkeletonData.h"

namespace engine::skeleton {

// Reads the text of a skeleton file. `path` names the file in log lines and locates its
// atlas, which is made with the current renderer's backend (or a headless one when there
// is no renderer). Null, with the first problem logged as an error, when the text is not
// a valid skeleton. A region the atlas lacks is a warning: its attachment has no picture.
std::shared_ptr<const SkeletonData> ReadSkeletonJson(std::string_view text, std::string_view path);

} // namespace engine::skeleton
