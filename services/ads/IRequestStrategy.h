#pragma once

#include <memory>

#include "engine/core/Event.h"

namespace services {

// Decides when a failed ad request is tried again: Request after a failure, MarkSuccess after
// a success; OnRequest says that the time to try again has come.
class IRequestStrategy {
public:
  virtual ~IRequestStrategy() = default;

  engine::Event<> OnRequest;

  virtual void Request() = 0;
  virtual void MarkSuccess() = 0;
};

// Never asks again; stands in where no strategy was given.
class NullRequestStrategy final : public IRequestStrategy {
public:
  static const std::shared_ptr<NullRequestStrategy>& Instance() {
    static const auto instance = std::make_shared<NullRequestStrategy>();
    return instance;
  }
  void Request() override {}
  void MarkSuccess() override {}
};

} // namespace services
