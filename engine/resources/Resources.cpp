/*
 * Finds and reads text, bytes and JSON by relative path, looking at in-memory texts as well as
 * files under one root folder. Loads go through Find, which checks the path's wording, tries the
 * name and its extensions, and makes sure a file's links do not lead out of the root; ReadFile
 * then fetches the content and ParseJson parses it if needed. The root, the mounts and what has
 * been learned about links live in one shared State. The link results hold for a single root, so
 * changing the root must drop them. The asynchronous loads wait for a frame and then call the
 * plain ones.
 */
#include "engine/resources/Resources.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/async/FrameScheduler.h"
#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

struct State {
  // Empty until first asked for; Root fills it in.
  std::optional<fs::path> root;
  std::unordered_map<std::string, std::string> mounts;
  // The root with its links followed, and the folders under it already seen to be plain
  // folders (no link): the shipped tree does not change while the game runs.
  std::optional<fs::path> realRoot;
  std::unordered_set<std::string> plainFolders;
};

// Built at the first call, so initialisers of other statics can use it whatever their order.
State& Shared() {
  static State state;
  return state;
}

// Paths from data may hold anything; keep the log line readable and on one line.
std::string Printable(std::string_view path) {
  std::string out;
  for (char c : path) {
    // Plain char may be signed, and bytes from 0x80 up would then compare below 0x20 and be
    // escaped. As it is, UTF-8 text passes unchanged and a newline becomes \x0a.
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

void Reject(std::string_view path, std::string_view reason) {
  Log::Error("Resources: rejected path \"" + Printable(path) + "\": " + std::string(reason));
}

// The checks that need no file system.
const char* LexicalProblem(std::string_view path) {
  // Must come first: front() below is undefined on an empty view. The answer is a literal
  // describing the problem, or null when there is none.
  if (path.empty()) return "the path is empty";
  if (path.find('\0') != std::string_view::npos) return "it holds a NUL character";
  if (path.find('\\') != std::string_view::npos) return "it holds a backslash";
  if (path.front() == '/') return "absolute paths are not allowed";
  std::size_t start = 0;
  // Compares whole parts, so "a/../b" and "a/.." are refused while "a..b" passes. The `<=` lets a
  // trailing slash end in an empty part, which substr allows.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return "\"..\" is not allowed";
    start = end + 1;
  }
  return nullptr;
}

// Follows symbolic links as far as they exist; a link out of the root is refused.
bool ResolvesInsideRoot(const fs::path& full, const fs::path& realRoot) {
  std::error_code ec;
  fs::path real = fs::weakly_canonical(full, ec);
  // A path that cannot be resolved counts as outside.
  if (ec) return false;
  fs::path rel = real.lexically_relative(realRoot);
  // Compared by parts, not by characters: from a root /g/assets, the file /g/assets2/x is
  // "../assets2/x" and is refused. An empty result means no relative path exists.
  return !rel.empty() && *rel.begin() != "..";
}

// Whether `relative` (lexically clean: no "..", not absolute) stays inside the root once its
// links are followed. Only a link can lead out, so each step below the root is looked at
// once, and a path with no link in it needs no resolving at all.
bool InsideRoot(std::string_view relative) {
  State& state = Shared();
  std::error_code ec;
  if (!state.realRoot) {
    // The root is resolved too; were it a link itself, resolved files would otherwise all seem to
    // lie outside it.
    fs::path real = fs::weakly_canonical(Resources::Root(), ec);
    if (ec) return false;
    state.realRoot = std::move(real);
  }
  const fs::path full = Resources::Root() / std::string(relative);
  // Visits growing prefixes: for "a/b/c.lua" these are "a", "a/b" and the full path.
  for (std::size_t slash = relative.find('/');; slash = relative.find('/', slash + 1)) {
    const bool folder = slash != std::string_view::npos;
    const std::string step(relative.substr(0, slash));
    if (!folder || !state.plainFolders.contains(step)) {
      // Looks at the link itself, not its target. A missing step is no link, so paths that do not
      // exist yet pass.
      const fs::file_status status = fs::symlink_status(Resources::Root() / step, ec);
      // One resolution settles the whole path, later steps included.
      if (fs::is_symlink(status)) return ResolvesInsideRoot(full, *state.realRoot);
      if (folder && fs::is_directory(status)) state.plainFolders.insert(step);
    }
    // Has to leave here: the loop would add 1 to npos, which wraps to 0, and start over.
    if (!folder) return true;
  }
}

struct Found {
  std::string name;
  // Points into the mount table, so it must be used before that entry is unmounted or mounted
  // again.
  const std::string* mounted = nullptr; // set for a mounted text
  fs::path file;
};

std::optional<Found> Find(std::string_view path) {
  if (const char* problem = LexicalProblem(path)) {
    Reject(path, problem);
    return std::nullopt;
  }
  State& state = Shared();
  // "Levels/Level1" is tried as it stands, then with .json, .lua and .txt.
  std::vector<std::string> candidates{std::string(path)};
  for (std::string_view ext : Resources::DefaultExtensions)
    candidates.push_back(std::string(path) + std::string(ext));
  for (const std::string& candidate : candidates) {
    // Mounts are checked name by name, not all ahead of the disk: asked for "x", a real file "x"
    // wins over a mounted "x.json".
    if (auto it = state.mounts.find(candidate); it != state.mounts.end()) {
      return Found{candidate, &it->second, {}};
    }
    fs::path full = Resources::Root() / candidate;
    std::error_code ec;
    // Skips a folder that shares the name, so the extensions still get their turn. This test
    // follows links, hence the separate check below.
    if (!fs::is_regular_file(full, ec)) continue;
    if (!InsideRoot(candidate)) {
      // A refused link ends the search; later extensions are not tried.
      Reject(candidate, "it leads outside the resource root");
      return std::nullopt;
    }
    return Found{candidate, nullptr, std::move(full)};
  }
  return std::nullopt;
}

std::optional<std::string> ReadFile(const Found& found) {
  if (found.mounted) return *found.mounted;
  // Opened at the end so that tellg gives the size; a failed open or tellg leaves a negative one.
  // An empty file has size 0 and yields an empty text, not a failure.
  std::ifstream in(found.file, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0) {
    Log::Error("Resources: cannot read \"" + found.name + "\"");
    return std::nullopt;
  }
  // In one read of the size the file has.
  std::string text(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  // Reading fewer bytes than expected also fails, so a file that shrank meanwhile is not returned
  // half filled.
  if (!in.read(text.data(), size)) {
    Log::Error("Resources: cannot read \"" + found.name + "\"");
    return std::nullopt;
  }
  return text;
}

template <class Json> std::optional<Json> ParseJson(std::string_view path) {
  auto found = Find(path);
  if (!found) return std::nullopt;
  auto text = ReadFile(*found);
  if (!text) return std::nullopt;
  try {
    // A file holding just `null` gives a value that is JSON null, which differs from the empty
    // answer for a failure.
    return Json::parse(*text);
  } catch (const nlohmann::json::exception& e) {
    Log::Error("Resources: cannot parse JSON \"" + found->name + "\": " + e.what());
    return std::nullopt;
  }
}

// Lets every asynchronous load end on a later frame, as a real streaming load would.
Task<void> WaitForNextFrame(CancellationToken token) {
  // Returns without looking at the token, so the load then runs straight away.
  if (!FrameScheduler::TryCurrent()) co_return;
  Task<void> wait = NextFrame(std::move(token));
  co_await wait;
}

} // namespace

fs::path Resources::DefaultRoot() {
  // A variable that is set but empty counts as unset.
  if (const char* source = std::getenv("KELVRA_SOURCE_DIR"); source && *source) return fs::path(source) / "assets";
  return fs::path("assets");
}

void Resources::SetRoot(fs::path root) {
  State& state = Shared();
  state.root = std::move(root);
  // Both caches describe the old root; kept, they could let a link under the new one pass
  // unchecked. Mounts stay.
  state.realRoot.reset();
  state.plainFolders.clear();
}

const fs::path& Resources::Root() {
  State& state = Shared();
  // The environment is read at first use and the result kept until SetRoot or Reset. The reference
  // returned below does not survive a Reset.
  if (!state.root) state.root = DefaultRoot();
  return *state.root;
}

std::optional<fs::path> Resources::ResolvePath(std::string_view relative) {
  if (const char* problem = LexicalProblem(relative)) {
    Reject(relative, problem);
    return std::nullopt;
  }
  // Takes the name literally: no extension is added and mounts are not consulted.
  fs::path full = Root() / std::string(relative);
  if (!InsideRoot(relative)) {
    Reject(relative, "it leads outside the resource root");
    return std::nullopt;
  }
  return full;
}

std::optional<std::string> Resources::Locate(std::string_view path) {
  auto found = Find(path);
  if (!found) return std::nullopt;
  return found->name;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto found = Find(path);
  if (!found) return std::nullopt;
  return ReadFile(*found);
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) {
  auto text = LoadText(path);
  if (!text) return std::nullopt;
  // Converting char to uint8_t keeps the byte: a char of -1 becomes 255.
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view path) { return ParseJson<nlohmann::json>(path); }

std::optional<nlohmann::ordered_json> Resources::LoadOrderedJson(std::string_view path) {
  return ParseJson<nlohmann::ordered_json>(path);
}

// The path is taken by value because the coroutine uses it after the wait, when the caller's
// string may be gone. The lookup happens then too, so it sees the mounts and root of that moment.
Task<std::optional<std::string>> Resources::LoadTextAsync(std::string path, CancellationToken token) {
  Task<void> wait = WaitForNextFrame(std::move(token));
  co_await wait;
  co_return LoadText(path);
}

Task<std::optional<std::vector<std::uint8_t>>> Resources::LoadBytesAsync(std::string path, CancellationToken token) {
  Task<void> wait = WaitForNextFrame(std::move(token));
  co_await wait;
  co_return LoadBytes(path);
}

Task<std::optional<nlohmann::json>> Resources::LoadJsonAsync(std::string path, CancellationToken token) {
  Task<void> wait = WaitForNextFrame(std::move(token));
  co_await wait;
  co_return LoadJson(path);
}

Task<std::optional<nlohmann::ordered_json>> Resources::LoadOrderedJsonAsync(std::string path, CancellationToken token) {
  Task<void> wait = WaitForNextFrame(std::move(token));
  co_await wait;
  co_return LoadOrderedJson(path);
}

bool Resources::Mount(std::string_view path, std::string text) {
  if (const char* problem = LexicalProblem(path)) {
    Reject(path, problem);
    return false;
  }
  // Replaces an earlier text of the same name. The name is stored as given: "a.json" is found by
  // "a" and "a.json", but a text mounted as "a" is not found by "a.json".
  Shared().mounts[std::string(path)] = std::move(text);
  return true;
}

// Needs the exact mounted name, extension included; false when nothing was mounted under it.
bool Resources::Unmount(std::string_view path) { return Shared().mounts.erase(std::string(path)) > 0; }

void Resources::UnmountAll() { Shared().mounts.clear(); }

void Resources::Reset() {
  State& state = Shared();
  // Left unset rather than assigned, so the next Root call reads the environment again.
  state.root.reset();
  state.mounts.clear();
  state.realRoot.reset();
  state.plainFolders.clear();
}

} // namespace engine
