// Random draws: a well-mixed generator with unbiased range draws, and where
// its seeds come from. Every random operation of the core takes its seed as
// a plain value, so a caller captures it with the rest of its inputs and a
// test passes a fixed one.
#pragma once

#include <cstdint>
#include <random>

namespace qorvel {

// A 64-bit Mersenne Twister whose whole state is filled from the seed, so
// that neighbouring seeds give unrelated sequences.
class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint64_t seed);

  std::uint64_t Next() { return engine_(); }

  // A value in [0, bound) with every value equally likely (no modulo bias);
  // 0 when bound is 0.
  std::uint64_t Below(std::uint64_t bound);

 private:
  std::mt19937_64 engine_;
};

// Where fresh seeds come from: the program uses SystemSeedSource; tests and
// reproducible build steps use FixedSeedSource.
class SeedSource {
 public:
  virtual ~SeedSource() = default;
  virtual std::uint64_t NextSeed() = 0;
};

// std::random_device mixed with the steady clock and a running counter, so
// two seeds taken in the same clock tick differ even where the device is
// weak. Safe to call from any thread.
class SystemSeedSource final : public SeedSource {
 public:
  std::uint64_t NextSeed() override;
};

// first, first + 1, first + 2, ...
class FixedSeedSource final : public SeedSource {
 public:
  explicit FixedSeedSource(std::uint64_t first) : next_(first) {}
  std::uint64_t NextSeed() override { return next_++; }

 private:
  std::uint64_t next_;
};

// One seed from a SystemSeedSource.
std::uint64_t FreshSeed();

}  // namespace qorvel
