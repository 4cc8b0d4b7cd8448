#include "base/random.h"

#include <array>
#include <atomic>
#include <chrono>

namespace qorvel {
namespace {

// The finaliser of SplitMix64: a bijection that spreads every input bit over
// the whole word.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::mt19937_64 SeededEngine(std::uint64_t seed) {
  // Eight words derived from the seed fill the engine through seed_seq,
  // which mixes them into all 312 words of state.
  std::array<std::uint32_t, 8> words;
  std::uint64_t x = seed;
  for (std::size_t i = 0; i < words.size(); i += 2) {
    x = Mix(x);
    words[i] = static_cast<std::uint32_t>(x);
    words[i + 1] = static_cast<std::uint32_t>(x >> 32);
  }
  std::seed_seq sequence(words.begin(), words.end());
  return std::mt19937_64(sequence);
}

std::atomic<std::uint64_t> gSeedCounter{0};

}  // namespace

RandomGenerator::RandomGenerator(std::uint64_t seed) : engine_(SeededEngine(seed)) {}

std::uint64_t RandomGenerator::Below(std::uint64_t bound) {
  if (bound == 0) return 0;
  // Multiply-and-shift with rejection of the few low products that would
  // favour some values (Lemire's method).
  unsigned __int128 product = static_cast<unsigned __int128>(engine_()) * bound;
  auto low = static_cast<std::uint64_t>(product);
  if (low < bound) {
    const std::uint64_t threshold = (0 - bound) % bound;
    while (low < threshold) {
      product = static_cast<unsigned __int128>(engine_()) * bound;
      low = static_cast<std::uint64_t>(product);
    }
  }
  return static_cast<std::uint64_t>(product >> 64);
}

std::uint64_t SystemSeedSource::NextSeed() {
  std::uint64_t device = 0;
  try {
    std::random_device rd;
    device = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
  } catch (...) {
    // No entropy device: the clock and the counter still give distinct seeds.
  }
  const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  const std::uint64_t count = gSeedCounter.fetch_add(1, std::memory_order_relaxed);
  return Mix(device ^ Mix(ticks ^ Mix(count)));
}

std::uint64_t FreshSeed() {
  SystemSeedSource source;
  return source.NextSeed();
}

}  // namespace qorvel
