// Start-up and memory of the real executable, as whole processes: exec to the first frame
// that answers a touch, for a first start (level 1's start of play) and for a returning
// player (the home screen), with the CPU time, wall time and peak memory of each run. Each
// process is measured by the kernel (wait4), so its loader, its libraries and its exit count.
//
// For comparison it starts a bare scripting game runtime the same way, LÖVE 11.4 with its
// window, graphics and audio off on a comparable scene (bench/startup/love: a 1/60 s fixed
// step, 30 out-quad tweened actors, 10 dynamic Box2D bodies, one frame, then quit). LÖVE is
// only a yardstick on the machine that measures: nothing builds or runs with it, and when
// `love` is not installed the comparison is left out.
//
// The three kinds of run take turns, round after round, so that a change in the machine's
// load falls on all of them alike; the figures are medians over the rounds.
//
//   kelvra_startbench [--runs N] [--game PATH] [--assets DIR] [--solutions DIR]
//                     [--love PATH] [--love-scene DIR] [--network online|offline]
//                     [--against PATH]
//
// --against takes another build of the game (an earlier commit, say), which then takes its
// turn in every round too, on data folders of its own, so that a change is measured
// against what it changes in one sitting.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#ifndef KELVRA_GAME_BINARY
#define KELVRA_GAME_BINARY "kelvra"
#endif
#ifndef KELVRA_SOURCE_DIR
#define KELVRA_SOURCE_DIR "."
#endif

namespace {

namespace fs = std::filesystem;

struct Measure {
  double cpuMs = 0;  // user + system, the process and its threads
  double wallMs = 0; // exec to exit
  double peakMb = 0; // the largest resident set
  int exitCode = -1;
};

double Ms(const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; }

// Runs `argv` to its end with its output to `log` (or nowhere) and `env` added to this
// process's environment.
Measure Run(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& log = {}) {
  Measure measure;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child < 0) return measure;
  if (child == 0) {
    for (const std::string& setting : env)
      ::putenv(const_cast<char*>(setting.c_str()));
    const int out = ::open(log.empty() ? "/dev/null" : log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      ::dup2(out, STDOUT_FILENO);
      ::dup2(out, STDERR_FILENO);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv)
      args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child) return measure;
  measure.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  measure.cpuMs = Ms(usage.ru_utime) + Ms(usage.ru_stime);
  measure.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  measure.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return measure;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Series {
  std::string name;
  std::vector<Measure> runs;

  std::vector<double> Of(double Measure::*field) const {
    std::vector<double> out;
    for (const Measure& m : runs)
      out.push_back(m.*field);
    return out;
  }
  double Cpu() const { return Median(Of(&Measure::cpuMs)); }
  double Wall() const { return Median(Of(&Measure::wallMs)); }
  double Peak() const { return Median(Of(&Measure::peakMb)); }
  double MinCpu() const {
    auto v = Of(&Measure::cpuMs);
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
  }
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool OnPath(const std::string& program) {
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(start, end - start);
    if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

void Print(const Series& s) {
  std::printf("  %-34s CPU %6.1f ms (least %5.1f)   wall %6.1f ms   peak %5.1f MB\n", s.name.c_str(), s.Cpu(),
              s.MinCpu(), s.Wall(), s.Peak());
}

} // namespace

int main(int argc, char** argv) {
  int runs = 20;
  std::string game = KELVRA_GAME_BINARY;
  std::string assets = std::string(KELVRA_SOURCE_DIR) + "/assets";
  std::string solutions = std::string(KELVRA_SOURCE_DIR) + "/tests/e2e/solutions";
  std::string love = "love";
  std::string loveScene = std::string(KELVRA_SOURCE_DIR) + "/bench/startup/love";
  std::string against;
  std::vector<std::string> env;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    const std::string value = argv[i + 1];
    if (arg == "--runs") runs = std::max(1, std::atoi(value.c_str()));
    if (arg == "--game") game = value;
    if (arg == "--assets") assets = value;
    if (arg == "--solutions") solutions = value;
    if (arg == "--love") love = value;
    if (arg == "--love-scene") loveScene = value;
    if (arg == "--network") env.push_back("KELVRA_NETWORK=" + value);
    if (arg == "--against") against = value;
  }

  std::error_code ec;
  const fs::path work = fs::temp_directory_path() / ("kelvra-startbench-" + std::to_string(::getpid()));
  fs::remove_all(work, ec);
  fs::create_directories(work);
  const fs::path fresh = work / "first";
  const fs::path returningSeed = work / "returning-seed";
  const fs::path returning = work / "returning";

  const auto gameArgs = [&](const fs::path& data, const std::string& clock, const std::string& logLevel,
                            const std::string& binary = {}) {
    return std::vector<std::string>{binary.empty() ? game : binary,
                                    "--headless",
                                    "--assets",
                                    assets,
                                    "--data-dir",
                                    data.string(),
                                    "--seed",
                                    "1",
                                    "--clock",
                                    clock,
                                    "--log-level",
                                    logLevel,
                                    "--until-interactive"};
  };
  const std::string firstClock = "2026-01-01T00:00:00Z";
  const std::string secondDay = "2026-01-02T00:00:00Z";
  const std::string thirdDay = "2026-01-03T00:00:00Z";

  // A returning player: one who played the first levels two days ago and came back once
  // since (a player is new for the first two sessions).
  const Measure played =
      Run({game, "--headless", "--assets", assets, "--data-dir", returningSeed.string(), "--seed", "1", "--clock",
           firstClock, "--log-level", "error", "--solutions", solutions, "--frames", "2400"},
          env);
  const Measure cameBack = Run({game, "--headless", "--assets", assets, "--data-dir", returningSeed.string(), "--seed",
                                "1", "--clock", secondDay, "--log-level", "error", "--frames", "60"},
                               env);
  if (played.exitCode != 0 || cameBack.exitCode != 0) {
    std::fprintf(stderr, "the game did not run (%s, exit %d)\n", game.c_str(),
                 played.exitCode != 0 ? played.exitCode : cameBack.exitCode);
    return 1;
  }
  const auto resetReturning = [&] {
    fs::remove_all(returning, ec);
    fs::copy(returningSeed, returning, fs::copy_options::recursive, ec);
  };

  // Each start once with its log, to check that it got where it is timed to.
  struct Check {
    fs::path data;
    std::string clock;
    const char* expected;
    std::function<void()> prepare;
  };
  const Check checks[] = {{fresh, firstClock, "(level play)", [&] { fs::remove_all(fresh, ec); }},
                          {returning, thirdDay, "(home screen)", resetReturning}};
  for (const Check& check : checks) {
    check.prepare();
    const fs::path log = work / "check.log";
    const Measure m = Run(gameArgs(check.data, check.clock, "info"), env, log.string());
    const std::string text = ReadText(log);
    if (m.exitCode != 0 || text.find(check.expected) == std::string::npos) {
      std::fprintf(stderr, "the run did not reach its first interactive frame %s:\n%s\n", check.expected, text.c_str());
      return 1;
    }
  }

  const bool hasLove = OnPath(love) && fs::is_directory(loveScene);
  Series first{"kelvra, first start (level 1 play)", {}};
  Series again{"kelvra, returning player (home)", {}};
  Series bare{"love 11.4, comparable scene", {}};
  Series firstBefore{"against, first start", {}};
  Series againBefore{"against, returning player", {}};
  for (int round = 0; round < runs; ++round) {
    if (hasLove) bare.runs.push_back(Run({love, loveScene}, {}));
    fs::remove_all(fresh, ec);
    first.runs.push_back(Run(gameArgs(fresh, firstClock, "error"), env));
    resetReturning();
    again.runs.push_back(Run(gameArgs(returning, thirdDay, "error"), env));
    if (against.empty()) continue;
    fs::remove_all(fresh, ec);
    firstBefore.runs.push_back(Run(gameArgs(fresh, firstClock, "error", against), env));
    resetReturning();
    againBefore.runs.push_back(Run(gameArgs(returning, thirdDay, "error", against), env));
  }
  fs::remove_all(work, ec);

  for (const Series* s : {&first, &again, &bare, &firstBefore, &againBefore}) {
    for (const Measure& m : s->runs) {
      if (m.exitCode != 0) {
        std::fprintf(stderr, "a run of %s failed (exit %d)\n", s->name.c_str(), m.exitCode);
        return 1;
      }
    }
  }

  std::printf("start-up to the first interactive frame, whole processes, median of %d alternating rounds\n", runs);
  const char* network = std::getenv("KELVRA_NETWORK");
  for (const std::string& setting : env) {
    if (setting.starts_with("KELVRA_NETWORK=")) network = setting.c_str() + 15;
  }
  std::printf("  (network mode: %s)\n", network && *network ? network : "online");
  Print(first);
  Print(again);
  if (!against.empty()) {
    Print(firstBefore);
    Print(againBefore);
    std::printf("  CPU against %s: first start %.2f, returning start %.2f\n", against.c_str(),
                first.Cpu() / firstBefore.Cpu(), again.Cpu() / againBefore.Cpu());
  }
  if (!hasLove) {
    std::printf("  love is not installed (or no scene at %s): no comparison\n", loveScene.c_str());
    return 0;
  }
  Print(bare);
  std::printf("ratios to love (below 1.0: the game starts with less)\n");
  std::printf("  first start:     CPU %.2f   wall %.2f   peak memory %.2f\n", first.Cpu() / bare.Cpu(),
              first.Wall() / bare.Wall(), first.Peak() / bare.Peak());
  std::printf("  returning start: CPU %.2f   wall %.2f   peak memory %.2f\n", again.Cpu() / bare.Cpu(),
              again.Wall() / bare.Wall(), again.Peak() / bare.Peak());
  return 0;
}
