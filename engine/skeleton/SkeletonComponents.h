#pragma once

namespace engine::skeleton {

// Registers the skeleton components with the template registry under their type names:
//   "SkeletonAnimation": "skeletonData" (resource path), "initialSkinName",
//     "animationName", "loop", "timeScale", "clearStateOnDisable", and for its renderer
//     "sortingLayerName", "sortingOrder", "maskInteraction"
//   "SkeletonRenderer": "sortingLayerName", "sortingOrder", "maskInteraction" (the one a
//     SkeletonAnimation added is reused)
//   "SkeletonGraphic": "skeletonData", "initialSkinName", "startingAnimation",
//     "startingLoop", "timeScale", "unscaledTime", "color", "raycastTarget"
//   "BoneFollower": "skeleton" (object path of the SkeletonAnimation), "boneName",
//     "followPosition", "followRotation", "followScale"
//   "BoneFollowerUtility": no fields
// Safe to call again.
void RegisterSkeletonComponents();

} // namespace engine::skeleton
