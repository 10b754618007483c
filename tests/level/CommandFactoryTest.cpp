/*
 * Checks the factory that builds level commands, first from C++ and then from Lua scripts that see
 * it as cmdFactory. The C++ tests look at the type and arguments of each built command, and at
 * what a broadcast or a missing world does to its run. The script tests go through the fixture's
 * Lua environment: chunks build and start trees, callbacks leave notes, and the tests step frames
 * and compare the notes. Results come back from Lua as C++ command pointers, so both sides are
 * checked on the same object.
 */
#include "level/runtime/factory/CommandFactory.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/script/LuaError.h"
#include "engine/script/LuaValue.h"
#include "framework/EventKey.h"
#include "level/fixtures/LevelHarness.h"
#include "level/mechanics/ColliderCheck.h"
#include "level/runtime/factory/LevelLuaBindings.h"
#include "level/runtime/lua/RunScript.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using level::commands::BaseCommand;
using ::testing::ElementsAre;
namespace cmd = level::commands;

class CommandFactoryTest : public ::testing::Test {
protected:
  // Runs a chunk and answers its first result.
  engine::script::Value Eval(const std::string& chunk) {
    // A chunk without a return statement has no results and answers an empty value.
    auto results = env().DoString(chunk, "Level Script");
    return results.empty() ? engine::script::Value() : results.front();
  }
  // The Lua error a chunk raises, or "" when it runs.
  std::string ErrorOf(const std::string& chunk) {
    // Lua errors alone are turned into text. Another kind of exception passes through and fails
    // the test.
    try {
      env().DoString(chunk, "Level Script");
    } catch (const engine::script::LuaError& error) {
      return error.what();
    }
    return "";
  }
  // What the script noted so far, joined by commas.
  std::string Notes() { return Eval("return table.concat(notes, ',')").AsString(); }
  // Makes the environment on first use, so tests that stay in C++ do without one. The setup chunk
  // defines note(text), which returns a function instead of noting at once. It can therefore be
  // handed to Run or OnComplete and adds its text when called. The argument "Ninja" comes back in
  // scripts as currentSkin.
  level::lua::adapters::LuaEnvAdapter& env() {
    if (!lua_) {
      lua_ = &level.Lua("Ninja");
      lua_->DoString("notes = {} function note(text) return function() notes[#notes + 1] = text end end", "setup");
    }
    return *lua_;
  }

  levelharness::Level level;
  level::lua::adapters::LuaEnvAdapter* lua_ = nullptr;
};

// ---- Building from C++ ----------------------------------------------------------------

TEST_F(CommandFactoryTest, EachMethodBuildsItsCommand) {
  const level::CommandFactory& f = *level.factory;
  auto main = f.Run({});
  struct Case {
    std::shared_ptr<BaseCommand> command;
    const char* type;
  };
  const Case cases[] = {
      {f.Sequence(), "AutoCancelSequence"},
      {f.WaitAll(), "WaitAll"},
      {f.WaitAny(), "WaitAny"},
      {f.WaitOne(main), "WaitOne"},
      {f.WaitSecs(3), "WaitSecs"},
      {f.WaitMillis(250), "WaitMillis"},
      {f.WaitTrigger(), "WaitTrigger"},
      {f.Repeat(), "Repeat"},
      {f.Run({}), "Run"},
      {f.StartPlaying(), "StartPlaying"},
      {f.StopPlaying(), "StopPlaying"},
      {f.CompleteLevel(), "CompleteLevel"},
      {f.GameOver(), "GameOver"},
      {f.LoadWorld("garden"), "LoadWorldJson"},
      {f.CreateActor("Cat"), "CreateActor"},
      {f.RemoveActor("Cat"), "RemoveActor"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.command, nullptr) << c.type;
    EXPECT_EQ(c.command->TypeName(), c.type);
  }
  EXPECT_EQ(f.WaitOne(main)->CommandWaitComplete(), main);
  EXPECT_EQ(f.WaitSecs(3)->Secs(), 3);
  EXPECT_EQ(f.WaitMillis(250)->Ms(), 250);
  EXPECT_EQ(f.RemoveActor("Cat")->ActorId(), "Cat");
  EXPECT_NE(f.Sequence(), f.Sequence()) << "every call makes a new command";
}

TEST_F(CommandFactoryTest, CreateActorTakesItsRowFromTheIdUnlessAnotherIsNamed) {
  struct Case {
    std::shared_ptr<cmd::CreateActor> command;
    const char* id;
    const char* row;
  };
  const level::CommandFactory& f = *level.factory;
  // An empty row name counts as no name, like nullopt: both fall back to the id.
  const Case cases[] = {
      {f.CreateActor("Cat"), "Cat", "Cat"},
      {f.CreateActor("Kitten", std::string("Cat")), "Kitten", "Cat"},
      {f.CreateActor("Kitten", std::string()), "Kitten", "Kitten"},
      {f.CreateActor("Kitten", std::nullopt), "Kitten", "Kitten"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.command->Id(), c.id);
    EXPECT_EQ(c.command->TemplateId(), c.row) << c.id;
    EXPECT_FALSE(c.command->Mock());
    EXPECT_EQ(c.command->Name(), "");
  }
  // Kitten is built from the row of Cat but enters the world under its own id.
  ASSERT_TRUE(f.CreateActor("Kitten", std::string("Cat"))->Execute().IsCompletedSuccessfully());
  EXPECT_TRUE(level.world->HasActor("Kitten"));
}

TEST_F(CommandFactoryTest, FactoryCommandsCancelThemselvesAtTheLevelsEnd) {
  const level::CommandFactory& f = *level.factory;
  auto root = f.Sequence();
  root->Add(f.WaitSecs(10));
  auto run = root->Execute();
  // Built but not started before the broadcast. Building it after would prove nothing, as commands
  // start to listen when they are made.
  auto neverRun = f.WaitMillis(1);
  framework::EventBus::Broadcast(framework::EventKey::LevelComplete);
  // The running tree is inside a wait and needs a frame to see the cancel. The command started
  // afterwards finds its token already cancelled and needs none.
  level.Frames(1);
  EXPECT_TRUE(run.IsCanceled());
  auto late = neverRun->Execute();
  EXPECT_TRUE(late.IsCanceled()) << "built before the broadcast, cancelled too";
}

TEST_F(CommandFactoryTest, LoadWorldReadsTheContextsWorldRows) {
  LogCapture log;
  auto run = level.factory->LoadWorld("nowhere")->Execute();
  EXPECT_TRUE(run.IsFaulted());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "World id not found nowhere"));
}

// ---- Building from scripts ----------------------------------------------------------------

TEST_F(CommandFactoryTest, AScriptBuildsAndRunsATreeWithChainedMethods) {
  Eval(R"(
    local f = cmdFactory
    root = f:Sequence()
      :Add(f:Run(note('start')))
      :Add(f:WaitMillis(100):OnComplete(note('waited')))
      -- OnComplete hands back the command as a plain command; Add still works on it.
      :Add(f:WaitAll():OnComplete(note('all')):Add(f:WaitSecs(0)):Add(f:Run(note('side'))))
      :Add(f:WaitOne(f:Run(note('main'))):Add(f:WaitSecs(10)))
      :Add(f:Run(note(currentSkin)))
    root:OnComplete(note('done'))
    root:Execute()
  )");
  // Execute returns at the first wait, the 100 ms one, so just the step before it has run.
  EXPECT_EQ(Notes(), "start") << "the tree runs on after the chunk returned";
  // Six frames make up the 100 ms. In the last of them WaitAll starts both its children, and the
  // instant one leaves "side" while WaitSecs(0) still needs a frame.
  level.Frames(6);
  EXPECT_EQ(Notes(), "start,waited,side") << "WaitAll starts its children side by side";
  // WaitSecs(0) ends, which completes WaitAll. WaitOne starts at once, and its main command notes
  // "main" in the same frame.
  level.Frames(1);
  EXPECT_EQ(Notes(), "start,waited,side,all,main");
  // WaitOne finishes a frame after its main command, without staying for the 10 second child. The
  // last step and the root's hook follow in that frame.
  level.Frames(1);
  EXPECT_EQ(Notes(), "start,waited,side,all,main,Ninja,done");
}

TEST_F(CommandFactoryTest, ScriptsSeeEachCommandAsItsOwnClass) {
  struct Case {
    const char* expression;
    const char* type;
  };
  // Chained calls such as OnComplete and OnUndo are included because they hand back a plain
  // command. The script value must still carry the real class, or methods like Add would be lost
  // after a chain.
  const Case cases[] = {
      {"cmdFactory:Sequence()", "AutoCancelSequence"},
      {"cmdFactory:WaitAll():OnComplete(nil)", "WaitAll"},
      {"cmdFactory:CreateActor('Cat'):SetName('Tom')", "CreateActor"},
      {"cmdFactory:CreateActor('Cat'):OnUndo(function() end)", "CreateActor"},
      {"cmdFactory:LoadWorld('garden')", "LoadWorldJson"},
      {"cmdFactory:GameOver()", "GameOver"},
  };
  for (const Case& c : cases) {
    auto value = Eval(std::string("return ") + c.expression);
    auto command = value.AsObject<BaseCommand>();
    ASSERT_NE(command, nullptr) << c.expression;
    EXPECT_EQ(command->TypeName(), c.type);
    // The name on the Lua value is checked apart from the object's own, since the binding chooses
    // it.
    EXPECT_EQ(value.TypeName(), c.type);
  }
}

TEST_F(CommandFactoryTest, ScriptArgumentsAreConvertedByMethod) {
  auto one = Eval("return cmdFactory:CreateActor('Cat')").AsObject<cmd::CreateActor>();
  auto named = Eval("return cmdFactory:CreateActor('Kitten', 'Cat')").AsObject<cmd::CreateActor>();
  auto empty = Eval("return cmdFactory:CreateActor('Kitten', '')").AsObject<cmd::CreateActor>();
  auto absent = Eval("return cmdFactory:CreateActor('Kitten', nil)").AsObject<cmd::CreateActor>();
  // Demo replaces the row with "Mock" and stores the width and height it was given.
  auto demo = Eval("return cmdFactory:CreateActor('Door'):Demo(2, 3.5)").AsObject<cmd::CreateActor>();
  ASSERT_TRUE(one && named && empty && absent && demo);
  EXPECT_EQ(one->TemplateId(), "Cat");
  EXPECT_EQ(named->TemplateId(), "Cat");
  EXPECT_EQ(named->Id(), "Kitten");
  EXPECT_EQ(empty->TemplateId(), "Kitten");
  EXPECT_EQ(absent->TemplateId(), "Kitten");
  EXPECT_EQ(demo->TemplateId(), "Mock");
  EXPECT_EQ(demo->Width(), 2.0f);
  EXPECT_EQ(demo->Height(), 3.5f);

  EXPECT_EQ(Eval("return cmdFactory:WaitSecs(2)").AsObject<cmd::WaitSecs>()->Secs(), 2);
  // The float 4.0 has an exact integer value and is accepted. The next test shows 1.5 refused.
  EXPECT_EQ(Eval("return cmdFactory:WaitMillis(4.0)").AsObject<cmd::WaitMillis>()->Ms(), 4);
  EXPECT_EQ(Eval("return cmdFactory:RemoveActor('Cat')").AsObject<cmd::RemoveActor>()->ActorId(), "Cat");
  // The command goes out to Lua and back in as an argument, and must still be the same C++ object
  // and not a wrapper around it.
  auto main = Eval("main = cmdFactory:Run(nil) return main").AsObject<BaseCommand>();
  EXPECT_EQ(Eval("return cmdFactory:WaitOne(main)").AsObject<cmd::WaitOne>()->CommandWaitComplete(), main)
      << "a command comes back as itself";
}

TEST_F(CommandFactoryTest, BadScriptCallsRaiseLuaErrors) {
  struct Case {
    const char* chunk;
    const char* error;
  };
  const Case cases[] = {
      {"cmdFactory:WaitSecs(1.5)", "bad argument #1 to 'WaitSecs' (number has no integer representation)"},
      {"cmdFactory:WaitMillis('10')", "bad argument #1 to 'WaitMillis' (number expected, got string)"},
      {"cmdFactory:WaitOne('Cat')", "bad argument #1 to 'WaitOne' (BaseCommand expected, got string)"},
      {"cmdFactory:CreateActor('a', 'b', 'c')", "wrong number of arguments to 'CreateActor' (1 or 2 expected, got 3)"},
      {"cmdFactory:CreateActor()", "wrong number of arguments to 'CreateActor'"},
      {"cmdFactory:Sequence():Add(cmdFactory)", "bad argument #1 to 'Add' (BaseCommand expected, got CommandFactory)"},
      {"cmdFactory.Sequence()", "call methods with ':'"},
      {"cmdFactory:Run(5)", "bad argument #1 to 'Run' (function expected, got number)"},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.chunk);
    // Searches for a part of the message, since Lua puts the chunk name and position in front of
    // it.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.chunk << " -> " << error;
  }
}

TEST_F(CommandFactoryTest, ScriptsReachOnlyTheCommandMethods) {
  // The C++ side of the factory and of the commands stays out of reach.
  for (const char* name : {"Context", "GetWorld", "WorldData"}) {
    // An unbound name reads as nil without an error. The error comes when a script tries to call
    // it, as checked below.
    EXPECT_TRUE(Eval(std::string("return cmdFactory.") + name).IsNil()) << name;
  }
  for (const char* name : {"Clone", "TypeName", "OnExecute", "Commands", "Secs"}) {
    EXPECT_TRUE(Eval(std::string("return cmdFactory:WaitSecs(1).") + name).IsNil()) << name;
  }
  EXPECT_NE(ErrorOf("cmdFactory:GetWorld()").find("attempt to call a nil value"), std::string::npos);
  EXPECT_TRUE(Eval("return io").IsNil());
  EXPECT_TRUE(Eval("return os").IsNil());
}

TEST_F(CommandFactoryTest, ARepeatEndsThroughItsBreakCallbackFromLua) {
  Eval(R"(
    local f = cmdFactory
    count = 0
    local loop = f:Repeat()
    local stop = loop:Break()
    loop:Add(f:WaitMillis(50))
        :Add(f:Run(function() count = count + 1 if count == 3 then stop() end end))
    -- A break callback is also a completion hook.
    local other = f:Repeat()
    other:Add(f:WaitMillis(20):OnComplete(other:Break()))
    f:Sequence():Add(loop):Add(other):Add(f:Run(note('end'))):Execute()
  )");
  // Eight frames are about 133 ms, room for two rounds of 50 ms but not for a third.
  level.Frames(8);
  EXPECT_EQ(Eval("return count").AsInteger(), 2);
  // Leaves time for the third round, which calls stop, and for the second loop, whose wait breaks
  // it on first completing. The count staying at 3 shows that the first loop did not go round
  // again.
  level.Frames(40);
  EXPECT_EQ(Eval("return count").AsInteger(), 3);
  EXPECT_EQ(Notes(), "end");
}

TEST_F(CommandFactoryTest, AFailingCallbackFailsItsRunAndIsLogged) {
  LogCapture log;
  Eval(R"(
    cmdFactory:Sequence()
      :Add(cmdFactory:Run(function() error('boom') end))
      :Add(cmdFactory:Run(note('after')))
      :Execute()
  )");
  EXPECT_EQ(Notes(), "") << "the sequence stopped at the failure";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

TEST_F(CommandFactoryTest, CallbacksOfAClosedEnvironmentDoNothing) {
  Eval("held = cmdFactory:Run(note('late'))");
  // This shared pointer keeps the command alive after the environment is disposed of, so its Lua
  // callback is called with nothing behind it. The run completes instead of faulting.
  auto held = Eval("return held").AsObject<BaseCommand>();
  ASSERT_NE(held, nullptr);
  level.env->Dispose();
  EXPECT_TRUE(held->Execute().IsCompletedSuccessfully());
}

TEST_F(CommandFactoryTest, WaitTriggerPutsContactRecordersOnActorsWhenTheScriptCallsAdd) {
  // The display name differs from the id on purpose: the script below finds the actor as "Cat",
  // not as "Tabby".
  ASSERT_TRUE(level.factory->CreateActor("Cat")->SetName("Tabby")->Execute().IsCompletedSuccessfully());
  engine::GameObject* cat = level.world->FindActor("Cat")->SceneObject();

  LogCapture log;
  Eval(R"(
    cmdFactory:WaitTrigger():Add('Dog', 'Ball'):Add('Cat', 'Ball'):OnComplete(note('touched')):Execute()
  )");
  // The missing actor is logged and its pair passed over. The chain goes on, so the pair of Cat
  // and Ball is still watched.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Actor id not found: Dog"));
  auto* check = cat->GetComponent<level::mechanics::ColliderCheck>();
  ASSERT_NE(check, nullptr) << "on the actor's scene object, at once";
  level.Frames(3);
  EXPECT_EQ(Notes(), "");

  // A handmade contact given straight to the recorder, so no physics is involved. The name "Ball"
  // matches the pair added for the cat, and the trigger completes by the next frame.
  engine::Contact2D contact;
  contact.otherName = "Ball";
  check->OnCollisionEnter2D(contact);
  level.Frames(1);
  EXPECT_EQ(Notes(), "touched");
}

} // namespace
