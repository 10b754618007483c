/*
 * Turns the command line into an Options value and settles the folders a run uses. ParseOptions
 * only reads text and stops at the first mistake, leaving a message in the result's error.
 * CheckFolders then looks at the disk for the folders to read from, and ResolveDataDir picks the
 * place to write to. An empty string stands for an option that was not given, which is why empty
 * paths are refused during parsing.
 */
#include "Options.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/render/Screenshot.h"

namespace app {
namespace {

// Accepts text only when the number uses all of it: "12" passes, while "12x" stops at the x and
// fails the end check. std::from_chars skips no leading spaces and takes no plus sign, and it
// reports a value too large for T as an error instead of wrapping it.
template <class T> bool ParseWhole(const std::string& text, T& out) {
  if (text.empty()) return false;
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc{} && r.ptr == text.data() + text.size();
}

} // namespace

std::string UsageText() {
  return "Usage: kelvra [options]\n"
         "  --headless            run without a window, on a fixed 1/60 s step\n"
         "  --frames N            stop after N frames (headless default: 600)\n"
         "  --seed N              seed of the shared random generator\n"
         "  --clock ISO-8601-UTC  start the clock at this time; it then moves with the frames\n"
         "  --data-dir DIR        where preferences and save files live\n"
         "  --assets DIR          the shipped resource root (default: assets next to the game)\n"
         "  --input FILE          touch events by frame (JSON), replayed instead of live input\n"
         "  --solutions DIR       replay DIR/<level script>.json in each level, from its start of play\n"
         "  --log-level LEVEL     error, warning or info\n"
         "  --ads MODE            ad stand-in: fill (every ad loads) or offline (every load fails)\n"
         "  --sdk-journal         write the SDK stand-ins' calls and callbacks to the data folder\n"
         "  --until-interactive   stop after the first frame that takes touches (level play or home screen)\n"
         "  --screenshot FILE[@FRAME]  write frame FRAME (default: the last) as a PNG;\n"
         "                        rendered offscreen, so the run is headless\n"
         "  --help                this text\n"
         "  --version             the game's version\n";
}

// The options form one if chain with no switch, so each break below leaves the for loop and ends
// parsing. What was read before the mistake stays in the result, so callers must look at error
// first. When an option is repeated, the last value wins.
ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult result;
  auto& o = result.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        result.error = arg + " needs a value";
        return false;
      }
      // Moving i here makes the loop skip the value on its next round. arg still refers to the
      // option, so messages name it correctly. The next argument is taken as it stands, even when
      // it begins with dashes.
      out = args[++i];
      return true;
    };
    // An empty path would silently mean the default one; a caller who gave one meant a place.
    auto path = [&](std::string& out) {
      if (!value(out)) return false;
      if (out.empty()) {
        result.error = arg + " takes a path, not an empty text";
        return false;
      }
      return true;
    };
    std::string v;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this flag, so a mistake later in the line still sets the error.
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--frames") {
      if (!value(v)) break;
      std::int64_t n = 0;
      // The signed type lets "-5" parse, so negatives need their own test. Zero is accepted.
      if (!ParseWhole(v, n) || n < 0) {
        result.error = "--frames takes a whole number of frames, not \"" + v + "\"";
        break;
      }
      o.frames = n;
    } else if (arg == "--seed") {
      if (!value(v)) break;
      // The range comes from the type of seed, which has 32 unsigned bits: 4294967295 parses,
      // 4294967296 is out of range and "-1" is not a number for it.
      if (!ParseWhole(v, o.seed)) {
        result.error = "--seed takes a whole number from 0 to 4294967295, not \"" + v + "\"";
        break;
      }
      // Tells an explicit seed of 0 from the default 0.
      o.seedGiven = true;
    } else if (arg == "--clock") {
      if (!value(v)) break;
      o.clock = engine::Clock::ParseIso8601(v);
      if (!o.clock) {
        result.error = "--clock takes a UTC time like 2026-01-01T00:00:00Z, not \"" + v + "\"";
        break;
      }
    } else if (arg == "--data-dir") {
      if (!path(o.dataDir)) break;
    } else if (arg == "--assets") {
      if (!path(o.assetsDir)) break;
    } else if (arg == "--ads") {
      if (!value(o.adsMode)) break;
      // An empty value is refused here too, so after a clean parse an empty adsMode means the
      // option was absent.
      if (o.adsMode != "fill" && o.adsMode != "offline") {
        result.error = "--ads takes fill or offline, not " + o.adsMode;
        break;
      }
    } else if (arg == "--sdk-journal") {
      o.sdkJournal = true;
    } else if (arg == "--until-interactive") {
      o.untilInteractive = true;
    } else if (arg == "--input") {
      if (!path(o.inputPath)) break;
    } else if (arg == "--solutions") {
      if (!path(o.solutionsDir)) break;
    } else if (arg == "--log-level") {
      if (!value(v)) break;
      if (!engine::Log::ParseLevel(v, o.logLevel)) {
        result.error = "--log-level takes error, warning or info, not \"" + v + "\"";
        break;
      }
    } else if (arg == "--screenshot") {
      if (!value(v)) break;
      auto request = engine::Screenshot::Parse(v);
      if (!request) {
        result.error = "--screenshot takes FILE or FILE@FRAME with a frame from 1, not \"" + v + "\"";
        break;
      }
      o.screenshotPath = request->path;
      o.screenshotFrame = request->frame;
    } else {
      result.error = "unknown option \"" + arg + "\"";
      break;
    }
  }
  return result;
}

// An option that was not given passes. The assets folder is checked first, so its message is the
// one returned when both folders are missing.
std::string CheckFolders(const Options& options) {
  const auto check = [](const char* option, const std::string& dir) -> std::string {
    if (dir.empty()) return {};
    std::error_code ec;
    // The error_code overload reports a failed lookup through its result instead of throwing. It
    // follows symbolic links, so a link to a folder counts as a folder.
    const auto status = std::filesystem::status(dir, ec);
    if (!std::filesystem::exists(status)) return std::string(option) + " " + dir + ": there is no such folder";
    if (!std::filesystem::is_directory(status)) return std::string(option) + " " + dir + ": not a folder";
    return {};
  };
  if (auto error = check("--assets", options.assetsDir); !error.empty()) return error;
  return check("--solutions", options.solutionsDir);
}

// A variable that is set but empty is treated like one that is unset. With XDG_DATA_HOME=/data the
// result is /data/kelvra. With neither variable usable, the last fallback is relative to the
// working directory. The folder is only named here, not created.
std::string ResolveDataDir(const std::string& given) {
  if (!given.empty()) return given;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kelvra";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/kelvra";
  return ".kelvra-data";
}

} // namespace app
