// The logger over the engine log: which switch lets which entry through, and at which level.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/services/EngineLogger.h"

namespace framework {

TEST(ServicesLoggerTest, EachEntryNeedsTheMainSwitchAndItsOwn) {
  using engine::LogLevel;
  struct Line {
    LogLevel level;
    std::string text;
    // Lets whole vectors of lines be compared, so a missing, extra or misplaced entry fails the
    // case.
    bool operator==(const Line&) const = default;
  };
  const Line error{LogLevel::Error, "broken"};
  // Fatal entries go out at the Error level, so the "Fatal: " prefix is what tells them apart from
  // ordinary errors.
  const Line fatal{LogLevel::Error, "Fatal: gone"};
  const Line info{LogLevel::Info, "hello"};
  struct Case {
    const char* name;
    bool EngineLogger::*off; // null: every switch on
    std::vector<Line> expected;
  };
  const std::vector<Case> cases = {
      {"all on, as built", nullptr, {error, fatal, info}},
      {"logging off", &EngineLogger::IsLogEnabled, {}},
      {"errors off", &EngineLogger::IsErrorEnabled, {fatal, info}},
      {"fatal entries off", &EngineLogger::IsFatalEnabled, {error, info}},
      {"info off", &EngineLogger::IsInfoEnabled, {error, fatal}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new logger starts with every switch on, so no case inherits the switch turned off by the
    // one before.
    EngineLogger logger;
    if (c.off) logger.*c.off = false;
    engine::LogCapture log;
    // The switches belong to the class while the entries are written through the interface, as
    // users of the service do.
    ILogger& asInterface = logger;
    asInterface.Error("broken");
    asInterface.Fatal("gone");
    asInterface.Info("hello");
    std::vector<Line> lines;
    for (const auto& l : log.Lines())
      lines.push_back({l.level, l.text});
    EXPECT_EQ(lines, c.expected);
  }
}

TEST(ServicesLoggerTest, NothingShowsOnceTheEngineLogIsSwitchedOff) {
  // The engine log's switch is shared by the whole process. Its old value is kept and put back at
  // the end, or later tests would run with the log off.
  const bool was = engine::Log::Enabled();
  engine::Log::SetEnabled(false);
  {
    // With captureAll false the capture must stay empty while the log is off. The inner block ends
    // it before the switch is restored.
    engine::LogCapture shown(/*captureAll=*/false);
    EngineLogger logger;
    logger.Error("e");
    logger.Fatal("f");
    logger.Info("i");
    EXPECT_TRUE(shown.Lines().empty());
  }
  engine::Log::SetEnabled(was);
}

} // namespace framework
