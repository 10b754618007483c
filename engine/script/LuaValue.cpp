/*
 * Moves values between C++ and a Lua state. Plain values and program objects are copied, while
 * tables, Lua functions and other Lua values stay in the interpreter and are held by a registry
 * slot. An operation on a table or a Lua function first locks the state's Core, then enters it
 * through EntryGuard and runs the raising Lua calls under lua_pcall. Going in, CheckPushable must
 * pass before PushValue runs; coming out, CollectValues takes the registry slots before it builds
 * the Values. Objects and C++ callbacks travel in tagged userdata whose finalizers destroy the C++
 * part.
 */
#include "engine/script/LuaValue.h"

#include <memory>
#include <stdexcept>

#include "engine/script/LuaInternal.h"

namespace engine::script {

// ---- Reference ------------------------------------------------------------------------

struct Reference::Handle {
  // Weak, so that a reference left in C++ does not keep a dropped state's Core alive.
  std::weak_ptr<detail::Core> core;
  // Only compared, never followed, so BelongsTo can answer even after the Core is gone.
  const detail::Core* owner = nullptr;
  int id = LUA_NOREF;

  Handle(std::weak_ptr<detail::Core> c, const detail::Core* o, int i) : core(std::move(c)), owner(o), id(i) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    // A closed state released everything with it.
    if (auto c = core.lock(); c && c->open) c->Unref(id);
  }
};

// Ownership of `id` passes only on success: if the allocation throws, the caller still has to
// unref it, as CollectValues does.
Reference Reference::Adopt(const std::shared_ptr<detail::Core>& core, int id) {
  Reference ref;
  ref.handle_ = std::make_shared<Handle>(core, core.get(), id);
  return ref;
}

bool Reference::IsValid() const { return LockCore() != nullptr; }

bool Reference::BelongsTo(const detail::Core* core) const { return handle_ && handle_->owner == core; }

int Reference::Id() const { return handle_ ? handle_->id : LUA_NOREF; }

// The open flag is tested besides L because a state closed while its script runs keeps its
// interpreter until the call returns, yet its references must already be dead. The shared pointer
// answered keeps the Core alive while the caller works.
std::shared_ptr<detail::Core> Reference::LockCore() const {
  if (!handle_) return nullptr;
  auto core = handle_->core.lock();
  return core && core->open && core->L ? core : nullptr;
}

// ---- TableRef -------------------------------------------------------------------------

namespace {

// Carries the arguments of a protected call as one light userdata. The pointers lead to the
// caller's own values, which outlive the lua_pcall; `value` is null for a read.
struct TableAccess {
  int table;
  const Value* key;
  const Value* value;
};

// Raw access, so __newindex does not run. A nil or NaN key makes lua_rawset raise an error, which
// the caller's lua_pcall catches and Set throws as LuaError.
int RawSetProtected(lua_State* L) noexcept {
  const auto* access = static_cast<const TableAccess*>(lua_touserdata(L, 1));
  luaL_checkstack(L, 4, nullptr);
  lua_rawgeti(L, LUA_REGISTRYINDEX, access->table);
  detail::PushValue(L, *access->key);
  detail::PushValue(L, *access->value);
  lua_rawset(L, -3);
  return 0;
}

// Also raw: an absent key gives nil, without asking __index.
int RawGetProtected(lua_State* L) noexcept {
  const auto* access = static_cast<const TableAccess*>(lua_touserdata(L, 1));
  luaL_checkstack(L, 3, nullptr);
  lua_rawgeti(L, LUA_REGISTRYINDEX, access->table);
  detail::PushValue(L, *access->key);
  lua_rawget(L, -2);
  return 1;
}

std::shared_ptr<detail::Core> RequireTableCore(const Reference& ref) {
  auto core = ref.LockCore();
  if (!core) throw std::logic_error("the Lua table was released or its state is closed");
  return core;
}

} // namespace

void TableRef::Set(const Value& key, const Value& value) const {
  auto core = RequireTableCore(ref_);
  // Checked out here because PushValue, running inside Lua, has no way to throw.
  detail::CheckPushable(key, core.get());
  detail::CheckPushable(value, core.get());
  // Must be declared before the StackReset: locals are destroyed in reverse, and this guard may
  // close the state, after which the stack can no longer be touched.
  detail::EntryGuard guard(core);
  lua_State* L = core->L;
  if (!lua_checkstack(L, 2)) throw LuaError("stack overflow");
  detail::StackReset reset(L, lua_gettop(L));
  TableAccess access{ref_.Id(), &key, &value};
  lua_pushcfunction(L, RawSetProtected);
  lua_pushlightuserdata(L, &access);
  if (lua_pcall(L, 1, 0, 0) != LUA_OK) throw LuaError(detail::ErrorText(L, -1));
}

Value TableRef::Get(const Value& key) const {
  auto core = RequireTableCore(ref_);
  detail::CheckPushable(key, core.get());
  detail::EntryGuard guard(core);
  lua_State* L = core->L;
  if (!lua_checkstack(L, 2)) throw LuaError("stack overflow");
  detail::StackReset reset(L, lua_gettop(L));
  TableAccess access{ref_.Id(), &key, nullptr};
  lua_pushcfunction(L, RawGetProtected);
  lua_pushlightuserdata(L, &access);
  if (lua_pcall(L, 1, 1, 0) != LUA_OK) throw LuaError(detail::ErrorText(L, -1));
  return detail::CollectValues(*core, lua_gettop(L), 1).front();
}

// ---- Value ----------------------------------------------------------------------------

Value Value::Boolean(bool value) {
  Value v;
  v.kind_ = Kind::Boolean;
  v.data_ = value;
  return v;
}

Value Value::Integer(std::int64_t value) {
  Value v;
  v.kind_ = Kind::Integer;
  v.data_ = value;
  return v;
}

Value Value::Number(double value) {
  Value v;
  v.kind_ = Kind::Number;
  v.data_ = value;
  return v;
}

Value Value::String(std::string value) {
  Value v;
  v.kind_ = Kind::String;
  v.data_ = std::move(value);
  return v;
}

Value Value::Table(TableRef table) { return FromReference(Kind::Table, table.Ref()); }

Value Value::Function(Callback callback) {
  if (!callback) return Value();
  // A callback that only wraps a Lua function is unwrapped, so a function that went out through
  // AsCallback returns to Lua as itself and not inside a native closure.
  if (const auto* lua = callback.target<detail::LuaFunctionCallback>())
    return FromReference(Kind::Function, lua->function);
  Value v;
  v.kind_ = Kind::Function;
  v.data_ = std::make_shared<const Callback>(std::move(callback));
  return v;
}

Value Value::FromObject(ObjectRef object) {
  if (!object.ptr) return Value();
  Value v;
  v.kind_ = Kind::Object;
  v.data_ = std::move(object);
  return v;
}

Value Value::FromReference(Kind kind, Reference ref) {
  if (kind != Kind::Table && kind != Kind::Function && kind != Kind::Other)
    throw std::logic_error("only tables, functions and other Lua values are held by reference");
  Value v;
  v.kind_ = kind;
  v.data_ = std::move(ref);
  return v;
}

std::string Value::TypeName() const {
  switch (kind_) {
  case Kind::Nil: return "nil";
  case Kind::Boolean: return "boolean";
  case Kind::Integer:
  case Kind::Number: return "number";
  case Kind::String: return "string";
  case Kind::Object: return ObjectData()->cls->name;
  case Kind::Table: return "table";
  case Kind::Function: return "function";
  case Kind::Other: return "other Lua value";
  }
  return "?";
}

namespace {
[[noreturn]] void WrongKind(const Value& value, const char* wanted) {
  throw std::logic_error(std::string("Lua value is ") + value.TypeName() + ", not " + wanted);
}
} // namespace

bool Value::AsBoolean() const {
  if (kind_ != Kind::Boolean) WrongKind(*this, "boolean");
  return std::get<bool>(data_);
}

// A double passes only when it is whole and in range: 3.0 gives 3, while 3.5 is cut to 3, compares
// unequal and throws. The range test comes first because casting a double outside it is undefined;
// the upper bound, 2^63, is itself excluded as one more than the largest int64. NaN fails the
// comparisons.
std::int64_t Value::AsInteger() const {
  if (kind_ == Kind::Integer) return std::get<std::int64_t>(data_);
  if (kind_ == Kind::Number) {
    double d = std::get<double>(data_);
    if (d >= -9223372036854775808.0 && d < 9223372036854775808.0 &&
        static_cast<double>(static_cast<std::int64_t>(d)) == d)
      return static_cast<std::int64_t>(d);
  }
  WrongKind(*this, "an integer");
}

// Integers beyond 2^53 may be rounded: 9007199254740993 comes out as 9007199254740992.
double Value::AsNumber() const {
  if (kind_ == Kind::Integer) return static_cast<double>(std::get<std::int64_t>(data_));
  if (kind_ != Kind::Number) WrongKind(*this, "number");
  return std::get<double>(data_);
}

const std::string& Value::AsString() const {
  if (kind_ != Kind::String) WrongKind(*this, "string");
  return std::get<std::string>(data_);
}

TableRef Value::AsTable() const {
  if (kind_ != Kind::Table) WrongKind(*this, "table");
  return TableRef(std::get<Reference>(data_));
}

// Unlike the other As methods, a wrong kind gives an empty callback instead of throwing.
Value::Callback Value::AsCallback() const {
  if (kind_ != Kind::Function) return {};
  if (const Reference* ref = ReferenceData()) return detail::LuaFunctionCallback{*ref};
  return **NativeData();
}

namespace detail {

// ---- Lua functions as callbacks --------------------------------------------------------

void LuaFunctionCallback::operator()() const {
  std::shared_ptr<Core> core = function.LockCore();
  if (!core) return;
  EntryGuard guard(core);
  lua_State* L = core->L;
  if (!lua_checkstack(L, 2)) throw LuaError("stack overflow");
  StackReset reset(L, lua_gettop(L));
  // lua_pcall wants the handler's stack position. With 5 values on the stack, the handler goes to
  // 6 and the function to 7; on failure the error replaces the function at the top.
  const int handler = lua_gettop(L) + 1;
  lua_pushcfunction(L, MessageHandler);
  lua_rawgeti(L, LUA_REGISTRYINDEX, function.Id());
  if (lua_pcall(L, 0, 0, handler) != LUA_OK) throw ErrorFromHandler(L, -1);
}

// ---- Boxes, metatables and pushing ---------------------------------------------------------

namespace {

char nativeMetaKey = 0;

// Matches by userdata size and then by state tag. Released boxes are answered too, so callers must
// look at the state before using the object.
ObjectBox* BoxAt(lua_State* L, int index) noexcept {
  if (lua_type(L, index) != LUA_TUSERDATA || lua_rawlen(L, index) != sizeof(ObjectBox)) return nullptr;
  auto* box = static_cast<ObjectBox*>(lua_touserdata(L, index));
  return box->state == kObjectLive || box->state == kObjectDead ? box : nullptr;
}

int ObjectGc(lua_State* L) noexcept {
  if (ObjectBox* box = BoxAt(L, 1); box && box->state == kObjectLive) {
    // Marked before the destructor runs, so that from here on ObjectAt answers null for this box.
    box->state = kObjectDead;
    std::destroy_at(box->Object());
  }
  return 0;
}

// Each push makes a new box, so equality compares the identity of the objects inside. A released
// object equals nothing but its own box, which Lua settles without calling this. Table keys ignore
// __eq, so two boxes of one object are still different keys.
int ObjectEq(lua_State* L) noexcept {
  const ObjectRef* a = ObjectAt(L, 1);
  const ObjectRef* b = ObjectAt(L, 2);
  lua_pushboolean(L, a && b && a->identity == b->identity);
  return 1;
}

int ObjectToString(lua_State* L) noexcept {
  if (const ObjectRef* object = ObjectAt(L, 1)) {
    lua_pushfstring(L, "%s: %p", object->cls->name.c_str(), object->identity);
  } else {
    lua_pushliteral(L, "released object");
  }
  return 1;
}

int NativeGc(lua_State* L) noexcept {
  if (lua_rawlen(L, 1) != sizeof(NativeBox)) return 0;
  auto* box = static_cast<NativeBox*>(lua_touserdata(L, 1));
  if (box->state == kNativeLive) {
    box->state = kNativeDead;
    std::destroy_at(box->Callback());
  }
  return 0;
}

// The methods of `cls`, chained to its base's through __index.
void PushMethods(lua_State* L, const ClassInfo* cls) noexcept {
  luaL_checkstack(L, 4, nullptr);
  // Built once for each state; a method group added to the class later does not appear in a table
  // already cached here.
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &cls->methodsKey) == LUA_TTABLE) return;
  lua_pop(L, 1);
  lua_createtable(L, 0, static_cast<int>(cls->methods.size()));
  for (const auto& group : cls->methods) {
    lua_pushlightuserdata(L, const_cast<MethodGroup*>(group.get()));
    lua_pushcclosure(L, MethodTrampoline, 1);
    lua_setfield(L, -2, group->name.c_str());
  }
  // A name missing from this table is looked up in the base's table, and so on upwards, so a
  // method of the class hides one of the same name in its base.
  if (cls->base) {
    lua_createtable(L, 0, 1);
    PushMethods(L, cls->base);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
  }
  // Cached only when complete: an error raised halfway leaves no partial table behind, and the
  // next push builds it anew.
  lua_pushvalue(L, -1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &cls->methodsKey);
}

void PushClassMetatable(lua_State* L, const ClassInfo* cls) noexcept {
  luaL_checkstack(L, 3, nullptr);
  // The ClassInfo's own address is the key here, and that of its methodsKey member is the key of
  // the method table, so the two cannot collide.
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, cls) == LUA_TTABLE) return;
  lua_pop(L, 1);
  lua_createtable(L, 0, 6);
  lua_pushlstring(L, cls->name.data(), cls->name.size());
  lua_setfield(L, -2, "__name");
  PushMethods(L, cls);
  lua_setfield(L, -2, "__index");
  // Has to be in the metatable before any object gets it: Lua marks a userdata for finalization
  // only if __gc is present at that moment.
  lua_pushcfunction(L, ObjectGc);
  lua_setfield(L, -2, "__gc");
  lua_pushcfunction(L, ObjectEq);
  lua_setfield(L, -2, "__eq");
  lua_pushcfunction(L, ObjectToString);
  lua_setfield(L, -2, "__tostring");
  // Scripts cannot reach or change a class through its objects.
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_pushvalue(L, -1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, cls);
}

void PushObject(lua_State* L, const ObjectRef& object) noexcept {
  // Fetched before the box exists, since building it can raise a memory error.
  PushClassMetatable(L, object.cls);
  // Nothing may raise between the copy and setmetatable, or the copy would never be freed.
  auto* box = static_cast<ObjectBox*>(lua_newuserdatauv(L, sizeof(ObjectBox), 0));
  ::new (static_cast<void*>(box->storage)) ObjectRef(object);
  box->state = kObjectLive;
  lua_insert(L, -2);
  lua_setmetatable(L, -2);
}

void PushNativeMetatable(lua_State* L) noexcept {
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &nativeMetaKey) == LUA_TTABLE) return;
  lua_pop(L, 1);
  lua_createtable(L, 0, 2);
  lua_pushcfunction(L, NativeGc);
  lua_setfield(L, -2, "__gc");
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_pushvalue(L, -1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &nativeMetaKey);
}

void PushNative(lua_State* L, const NativeBox::Function& function) noexcept {
  luaL_checkstack(L, 3, nullptr);
  PushNativeMetatable(L);
  auto* box = static_cast<NativeBox*>(lua_newuserdatauv(L, sizeof(NativeBox), 0));
  ::new (static_cast<void*>(box->storage)) NativeBox::Function(function);
  box->state = kNativeLive;
  lua_insert(L, -2);
  lua_setmetatable(L, -2);
  // The closure keeps the box alive as its upvalue. Should creating it raise, the box already has
  // its metatable, and the collector will destroy the callback.
  lua_pushcclosure(L, NativeTrampoline, 1);
}

// luaL_ref pops the top value, so the slots are filled from the back. With the pointer at 1 and
// two values at 2 and 3, the value at 3 goes to out[1], then the one at 2 to out[0].
int RefProtected(lua_State* L) noexcept {
  int* out = static_cast<int*>(lua_touserdata(L, 1));
  for (int k = lua_gettop(L) - 1; k >= 1; --k)
    out[k - 1] = luaL_ref(L, LUA_REGISTRYINDEX);
  return 0;
}

} // namespace

const ObjectRef* ObjectAt(lua_State* L, int index) noexcept {
  ObjectBox* box = BoxAt(L, index);
  return box && box->state == kObjectLive ? box->Object() : nullptr;
}

std::string TypeNameAt(lua_State* L, int index) {
  if (ObjectBox* box = BoxAt(L, index)) return box->state == kObjectLive ? box->Object()->cls->name : "released object";
  if (lua_type(L, index) == LUA_TNONE) return "no value";
  return luaL_typename(L, index);
}

// Reads through the pointer accessors and not the As methods, which can throw. Leaves exactly one
// value on the stack.
void PushValue(lua_State* L, const Value& value) noexcept {
  luaL_checkstack(L, 2, nullptr);
  switch (value.GetKind()) {
  case Value::Kind::Nil: lua_pushnil(L); return;
  case Value::Kind::Boolean: lua_pushboolean(L, *value.Data<bool>()); return;
  case Value::Kind::Integer: lua_pushinteger(L, *value.Data<std::int64_t>()); return;
  case Value::Kind::Number: lua_pushnumber(L, *value.Data<double>()); return;
  case Value::Kind::String: {
    const std::string* text = value.Data<std::string>();
    lua_pushlstring(L, text->data(), text->size());
    return;
  }
  case Value::Kind::Object: PushObject(L, *value.ObjectData()); return;
  case Value::Kind::Table:
  case Value::Kind::Other:
  case Value::Kind::Function:
    if (const Reference* ref = value.ReferenceData()) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, ref->Id());
    } else if (const auto* native = value.NativeData()) {
      PushNative(L, *native);
    } else {
      lua_pushnil(L);
    }
    return;
  }
  lua_pushnil(L);
}

// Registry ids are plain integers, so one from another state would silently fetch an unrelated
// value. Values without a reference pass for any state.
void CheckPushable(const Value& value, const Core* core) {
  const Reference* ref = value.ReferenceData();
  if (ref && (!ref->BelongsTo(core) || !ref->IsValid()))
    throw std::invalid_argument("a Lua value of another state, or of a closed one, cannot be used here");
}

bool NeedsReference(lua_State* L, int index) noexcept {
  switch (lua_type(L, index)) {
  case LUA_TTABLE:
  case LUA_TFUNCTION:
  case LUA_TTHREAD:
  case LUA_TLIGHTUSERDATA: return true;
  // A live object of ours is copied out as an ObjectRef; a released one, or a foreign userdata, is
  // held by reference as Other.
  case LUA_TUSERDATA: return ObjectAt(L, index) == nullptr;
  default: return false;
  }
}

Value ReadStackValue(lua_State* L, int index, Reference ref) {
  switch (lua_type(L, index)) {
  case LUA_TBOOLEAN: return Value::Boolean(lua_toboolean(L, index) != 0);
  case LUA_TNUMBER:
    // Keeps Lua's two number subtypes apart: 1 becomes Integer and 1.0 becomes Number.
    if (lua_isinteger(L, index)) return Value::Integer(lua_tointeger(L, index));
    return Value::Number(lua_tonumber(L, index));
  case LUA_TSTRING: {
    std::size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return Value::String(std::string(text, length));
  }
  case LUA_TTABLE: return Value::FromReference(Value::Kind::Table, std::move(ref));
  case LUA_TFUNCTION: return Value::FromReference(Value::Kind::Function, std::move(ref));
  case LUA_TUSERDATA:
    if (const ObjectRef* object = ObjectAt(L, index)) return Value::FromObject(*object);
    return Value::FromReference(Value::Kind::Other, std::move(ref));
  case LUA_TTHREAD:
  case LUA_TLIGHTUSERDATA: return Value::FromReference(Value::Kind::Other, std::move(ref));
  default: return Value();
  }
}

// For 5, a table and a function at 2 to 4, `indices` is {3, 4} and two ids are taken; the 5 is
// just copied. The values themselves stay on the stack for the caller to remove.
std::vector<Value> CollectValues(Core& core, int first, int count) {
  lua_State* L = core.L;
  std::vector<int> indices;
  for (int i = 0; i < count; ++i) {
    if (NeedsReference(L, first + i)) indices.push_back(first + i);
  }
  std::vector<int> ids(indices.size(), LUA_NOREF);
  if (!indices.empty()) {
    if (!lua_checkstack(L, static_cast<int>(indices.size()) + 2)) throw LuaError("stack overflow");
    lua_pushcfunction(L, RefProtected);
    lua_pushlightuserdata(L, ids.data());
    for (int index : indices)
      lua_pushvalue(L, index);
    if (lua_pcall(L, static_cast<int>(indices.size()) + 1, 0, 0) != LUA_OK) {
      lua_pop(L, 1);
      // Slots not reached before the error still hold LUA_NOREF, which is negative and which Unref
      // ignores.
      for (int id : ids)
        core.Unref(id);
      throw LuaError("not enough memory");
    }
  }
  // Every slot gets an owner before anything else can throw.
  std::vector<Reference> refs;
  std::size_t adopted = 0;
  try {
    refs.reserve(ids.size());
    auto shared = core.shared_from_this();
    for (; adopted < ids.size(); ++adopted)
      refs.push_back(Reference::Adopt(shared, ids[adopted]));
  } catch (...) {
    // Ids before `adopted` belong to `refs`, which releases them as it unwinds; only the rest are
    // given back by hand.
    for (std::size_t k = adopted; k < ids.size(); ++k)
      core.Unref(ids[k]);
    throw;
  }
  std::vector<Value> values;
  values.reserve(static_cast<std::size_t>(count));
  std::size_t next = 0;
  for (int i = 0; i < count; ++i) {
    // Asks the same question in the same order as the first pass, so `next` stays in step with the
    // ids.
    Reference ref = NeedsReference(L, first + i) ? std::move(refs[next++]) : Reference();
    values.push_back(ReadStackValue(L, first + i, std::move(ref)));
  }
  return values;
}

// Tests the type instead of converting, so a bare number is described by its type here, whereas
// MessageHandler turns it into text.
std::string ErrorText(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TSTRING) {
    std::size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return std::string(text, length);
  }
  return std::string("(error object is a ") + luaL_typename(L, index) + " value)";
}

// Runs where the error was raised, before the stack unwinds, so the trace still shows the failing
// calls. Level 1 leaves this handler itself out of it.
int MessageHandler(lua_State* L) noexcept {
  const char* message = lua_tostring(L, 1);
  if (!message) {
    if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) {
      message = lua_tostring(L, -1);
    } else {
      message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
  }
  luaL_traceback(L, L, message, 1);
  return 1;
}

LuaError ErrorFromHandler(lua_State* L, int index) {
  std::string text = ErrorText(L, index);
  // Searches from the end, so a trace quoted inside the message stays part of it. In "x.lua:1:
  // boom\nstack traceback:..." the match is at 13: the first 13 characters are the message, and
  // the trace starts at 14, past the newline. Lua skips the handler for memory errors, so those
  // have no marker and get an empty trace.
  std::size_t at = text.rfind("\nstack traceback:");
  if (at == std::string::npos) return LuaError(text);
  return LuaError(text.substr(0, at), text.substr(at + 1));
}

} // namespace detail
} // namespace engine::script
