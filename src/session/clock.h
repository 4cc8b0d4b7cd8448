// The date and the millisecond tick the windows read; tests fix both.
#pragma once

#include <QDate>
#include <cstdint>

namespace qorvel {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDate Today() const = 0;
  virtual std::uint32_t TickMs() const = 0;
};

class SystemClock final : public Clock {
 public:
  QDate Today() const override;
  std::uint32_t TickMs() const override;
};

}  // namespace qorvel
