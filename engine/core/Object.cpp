#include "engine/core/Object.h"

namespace engine {
namespace {
std::int64_t nextInstanceId = 1;
} // namespace

Object::Object() : anchor_(std::make_shared<ObjectAnchor>(ObjectAnchor{this})), instanceId_(nextInstanceId++) {}

// The scene manager clears anchors before it frees anything; this covers objects
// that go without it (a scene torn down in its destructor).
Object::~Object() { ClearAnchor(); }

} // namespace engine
