// sheetids: writes a C++ header naming the row ids of a sheet JSON file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "sheetids/SheetDataIdGenerator.h"
#include "sheetids/SheetIdReader.h"

namespace {
namespace fs = std::filesystem;
using namespace tools::sheetids;

constexpr int kExitRefused = 1;
// Covers unreadable input and unwritable output as well as bad arguments.
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "usage: sheetids [--class NAME] [--form numbered|constants] [--sheet NAME]... SHEETS.json OUTPUT.h\n"
    "  --class NAME   name of the generated type (default SheetIds)\n"
    "  --form FORM    numbered: an enumeration, sheet index * 10000 + row (default)\n"
    "                 constants: a struct of text constants holding the ids\n"
    "  --sheet NAME   take only the named sheets, numbered in the order given\n"
    "Nothing is written when an id cannot be a C++ name or repeats, or, numbered, when a sheet\n"
    "has more than 10000 rows; the reasons go to stderr.\n";

struct Options {
  std::string className = "SheetIds";
  bool constants = false;
  // Stays empty without --sheet, which makes ReadSheetIds take the sheets in file order.
  std::vector<std::string> sheets;
  std::string input;
  std::string output;
};

// Hands the code back so main can report and exit in one statement; ParseArguments drops it and
// returns nothing instead.
int Fail(int code, const std::string& message) {
  std::cerr << "sheetids: " << message << "\n";
  return code;
}

// Nothing on a usage error, which is already reported.
std::optional<Options> ParseArguments(int argc, char** argv) {
  Options options;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Advances the loop's own i, so the value is not parsed again as an option. It is taken
    // whatever it looks like: "--class --form" sets the class name to "--form".
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (arg == "--class" || arg == "--form" || arg == "--sheet") {
      std::optional<std::string> v = value();
      if (!v) {
        Fail(kExitUsage, std::string(arg) + " needs a value");
        return std::nullopt;
      }
      if (arg == "--class") {
        options.className = *v;
      } else if (arg == "--sheet") {
        options.sheets.push_back(*v);
      } else if (*v == "numbered" || *v == "constants") {
        options.constants = *v == "constants";
      } else {
        Fail(kExitUsage, "unknown form " + *v);
        return std::nullopt;
      }
    } else if (arg.starts_with("--")) {
      // Only a double dash marks an option; "-x" would count as a positional path.
      Fail(kExitUsage, "unknown option " + std::string(arg));
      return std::nullopt;
    } else {
      positional.emplace_back(arg);
    }
  }
  if (positional.size() != 2) {
    std::cerr << kUsage;
    return std::nullopt;
  }
  options.input = positional[0];
  options.output = positional[1];
  return options;
}

// An empty file gives an empty string, not nothing; nothing means it could not be read.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return text;
}

// Through a temporary file and a rename, so a failed write leaves the old header whole.
[[nodiscard]] bool WriteFile(const std::string& path, const std::string& text) {
  const fs::path target(path);
  fs::path temp = target;
  // Appending keeps the temporary file in the target's directory, "out/Ids.h" giving
  // "out/Ids.h.tmp", so the rename does not have to cross file systems.
  temp += ".tmp";
  {
    // Binary mode keeps line ends as given; text mode on Windows would turn CR LF into CR CR LF.
    // The enclosing block closes the stream before the rename, which Windows can refuse for an
    // open file.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Buffered text must go out before the check below, because an error met later in the
    // destructor would go unseen.
    out.flush();
    if (!out) {
      std::error_code ignored;
      fs::remove(temp, ignored);
      return false;
    }
  }
  std::error_code error;
  fs::rename(temp, target, error);
  if (error) fs::remove(temp, error);
  return !error;
}
} // namespace

int main(int argc, char** argv) {
  // Runs ahead of ParseArguments, so --help wins even beside invalid options or in the place of a
  // value.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help") {
      std::cout << kUsage;
      return 0;
    }
  }
  std::optional<Options> options = ParseArguments(argc, argv);
  if (!options) return kExitUsage;

  std::optional<std::string> text = ReadFile(options->input);
  if (!text) return Fail(kExitUsage, "cannot read " + options->input);

  std::vector<std::string> errors;
  std::optional<SheetIdMap> sheets = ReadSheetIds(*text, options->sheets, errors);
  std::optional<std::string> code;
  if (sheets) {
    SheetDataIdGenerator generator(options->className, std::move(*sheets));
    code = options->constants ? generator.TransformTextStaticClass() : generator.TransformText();
    // Read only after the transform has run, and replaces the reader's list.
    errors = generator.Errors();
  }
  // Both refusals meet here: the reader gave no sheets, or the generator gave no code. In either
  // case errors holds the list of the stage that ran last, and WriteFile has not been called, so
  // an existing output stays as it was.
  if (!code) {
    for (const std::string& error : errors)
      std::cerr << "sheetids: error: " << options->input << ": " << error << "\n";
    return Fail(kExitRefused, "nothing written to " + options->output);
  }
  if (!WriteFile(options->output, *code)) return Fail(kExitUsage, "cannot write " + options->output);
  return 0;
}
