#pragma once

#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace services {

// A local notification to schedule, built by one chain of setters.
class NotificationRequest {
public:
  explicit NotificationRequest(int id) : id_(id) {}

  int Id() const { return id_; }
  engine::UtcTime FireTime() const { return fireTime_; }
  const std::string& Title() const { return title_; }
  const std::string& Text() const { return text_; }
  const std::string& CustomData() const { return customData_; }
  // Repeats every day when set.
  bool Repeatable() const { return repeatable_; }

  NotificationRequest& SetTitle(std::string_view title) {
    title_ = title;
    return *this;
  }
  NotificationRequest& SetText(std::string_view text) {
    text_ = text;
    return *this;
  }
  NotificationRequest& SetFireTime(engine::UtcTime fireTime) {
    fireTime_ = fireTime;
    return *this;
  }
  NotificationRequest& SetRepeatable(bool repeatable) {
    repeatable_ = repeatable;
    return *this;
  }

private:
  int id_;
  engine::UtcTime fireTime_{};
  std::string title_;
  std::string text_;
  std::string customData_;
  bool repeatable_ = false;
};

// A notification that reached the app. Its data comes from the platform: untrusted.
struct NotificationIntent {
  NotificationIntent(int id, std::string customData) : Id(id), CustomData(std::move(customData)) {}
  int Id;
  std::string CustomData;
};

struct PermissionResult {
  bool Granted = false;
  std::string Error;
};

} // namespace services
