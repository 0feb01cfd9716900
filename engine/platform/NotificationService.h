#pragma once
// Local notifications of the platform: the subscription and the check of what launched the
// application, notifications scheduled by type some minutes from now and cancelled by name, and
// the badge. A notification scheduled again under the same name replaces the earlier one.
#include <string>

namespace engine {

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  virtual void CheckNotification() = 0;
  virtual void ScheduleNotification(int _type, int _minutes) = 0;
  // Cancels the scheduled notification of that name ("dailyGift", ...); nothing when none is.
  virtual void CancelNotification(const std::string& _name) = 0;
  virtual void ClearBadge() = 0;
};

}  // namespace engine
