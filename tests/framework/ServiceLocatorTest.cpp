/*
 * Registers small services with the static ServiceLocator and checks what lookups by type give
 * back: null, the registered object itself, or the latest of two registrations. Registrations
 * outlive the statement that makes them, so a test has to start from a locator without them. The
 * fixture therefore holds a ProcessState for the length of the test.
 */
#include "framework/ServiceLocator.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "support/ProcessState.h"

namespace framework {
namespace {

class IAudio : public IService {
public:
  virtual std::string Name() const = 0;
};

class IPool : public IService {};

class Audio : public IAudio {
public:
  explicit Audio(std::string name) : name_(std::move(name)) {}
  std::string Name() const override { return name_; }

private:
  std::string name_;
};

class Pool : public IPool {};

// A service whose interface is not its first base, so its IService part sits at an offset.
class Telemetry {
public:
  virtual ~Telemetry() = default;
  int sent = 0;
};
// Telemetry comes first and has data of its own, so converting a Tracker pointer to IService
// changes the address. A lookup has to undo that shift to hand back the right object.
class Tracker : public Telemetry, public IService {};

class ServiceLocatorTest : public ::testing::Test {
protected:
  testsupport::ProcessState state_;
};

TEST_F(ServiceLocatorTest, MissingServiceIsNull) {
  EXPECT_EQ(ServiceLocator::GetService<IAudio>(), nullptr);
  // With another type registered the locator is no longer empty, so the second lookup shows that a
  // different entry is not mistaken for IAudio.
  ServiceLocator::Register<IPool>(std::make_shared<Pool>());
  EXPECT_EQ(ServiceLocator::GetService<IAudio>(), nullptr);
}

TEST_F(ServiceLocatorTest, ServicesAreKeyedByTheRegisteredTypeOnly) {
  auto audio = std::make_shared<Audio>("main");
  auto pool = std::make_shared<Pool>();
  ServiceLocator::Register<IAudio>(audio);
  ServiceLocator::Register<IPool>(pool);

  EXPECT_EQ(ServiceLocator::GetService<IAudio>(), audio);
  EXPECT_EQ(ServiceLocator::GetService<IPool>(), pool);
  // Registered under the interface, so the concrete class finds nothing.
  EXPECT_EQ(ServiceLocator::GetService<Audio>(), nullptr);
}

TEST_F(ServiceLocatorTest, SecondRegistrationReplacesTheFirst) {
  auto first = std::make_shared<Audio>("first");
  std::weak_ptr<Audio> firstWatch = first;
  // Moving the pointer in leaves the test without an owner, so firstWatch expires only if the
  // locator lets go of the replaced service.
  ServiceLocator::Register<IAudio>(std::move(first));
  ServiceLocator::Register<IAudio>(std::make_shared<Audio>("second"));

  ASSERT_NE(ServiceLocator::GetService<IAudio>(), nullptr);
  EXPECT_EQ(ServiceLocator::GetService<IAudio>()->Name(), "second");
  EXPECT_TRUE(firstWatch.expired());
}

TEST_F(ServiceLocatorTest, LookupGivesBackTheSameObjectWhateverItsLayout) {
  auto tracker = std::make_shared<Tracker>();
  ServiceLocator::Register<Tracker>(tracker);
  auto found = ServiceLocator::GetService<Tracker>();
  ASSERT_EQ(found, tracker);
  found->sent = 3;
  EXPECT_EQ(tracker->sent, 3);
}

} // namespace
} // namespace framework
