/*
 * Implements Clock with Qt's current date and wall-clock time.
 */
#include "session/clock.h"

#include <QDateTime>

namespace qorvel {

QDate SystemClock::Today() const { return QDate::currentDate(); }

std::uint32_t SystemClock::TickMs() const {
  // Milliseconds since the epoch, truncated to 32 bits, so the tick wraps about every 49.7 days.
  return static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch());
}

}  // namespace qorvel
