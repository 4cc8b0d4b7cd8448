// The seedable random generator and the millisecond tick count that the
// shuffle and the scrambler seed it from. Tests replace the tick source.
#pragma once

#include <cstdint>

namespace qorvel {

// A generator in the manner of the C library's rand(): values 0 to 32767.
class Rand15 {
 public:
  explicit Rand15(std::uint32_t seed = 1) : state_(seed) {}
  void Seed(std::uint32_t seed) { state_ = seed; }
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }

 private:
  std::uint32_t state_;
};

// The millisecond tick count.
class TickSource {
 public:
  virtual ~TickSource() = default;
  virtual std::uint32_t Milliseconds() = 0;
};

// The process-wide tick source: a monotonic clock unless a test or a build
// tool has set another. SetTickSource(nullptr) restores the clock; the
// caller keeps ownership of the source it sets.
TickSource& CurrentTickSource();
void SetTickSource(TickSource* source);

// A fresh seed: the tick count plus the running counter, which then grows by
// 100 plus the low 8 bits of the seed, so that two seeds taken in the same
// millisecond differ. Safe to call from any thread.
std::uint32_t NextSeed();

// Sets the running counter (tests and reproducible build steps).
void ResetSeedCounter(std::uint32_t value = 0);

}  // namespace qorvel
