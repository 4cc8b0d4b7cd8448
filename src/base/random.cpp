#include "base/random.h"

#include <atomic>
#include <chrono>

namespace qorvel {
namespace {

class SteadyTicks : public TickSource {
 public:
  std::uint32_t Milliseconds() override {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  }
};

SteadyTicks gSteadyTicks;
std::atomic<TickSource*> gTickSource{&gSteadyTicks};
std::atomic<std::uint32_t> gSeedCounter{0};

}  // namespace

TickSource& CurrentTickSource() { return *gTickSource.load(); }

void SetTickSource(TickSource* source) { gTickSource.store(source ? source : &gSteadyTicks); }

std::uint32_t NextSeed() {
  const std::uint32_t ticks = CurrentTickSource().Milliseconds();
  std::uint32_t counter = gSeedCounter.load(std::memory_order_relaxed);
  std::uint32_t seed;
  do {
    seed = ticks + counter;
  } while (
      !gSeedCounter.compare_exchange_weak(counter, counter + 100 + (seed & 0xFF), std::memory_order_relaxed));
  return seed;
}

void ResetSeedCounter(std::uint32_t value) { gSeedCounter.store(value); }

}  // namespace qorvel
