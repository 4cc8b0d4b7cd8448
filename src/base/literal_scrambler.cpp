#include "base/literal_scrambler.h"

#include <array>

#include "base/random.h"

namespace qorvel {
namespace {

constexpr int kL = static_cast<int>(kScrambleAlphabet.size());

constexpr std::array<int, 256> MakePositions() {
  std::array<int, 256> positions{};
  for (int i = 0; i < kL; ++i) positions[static_cast<unsigned char>(kScrambleAlphabet[i])] = i;
  return positions;
}
constexpr std::array<int, 256> kPositions = MakePositions();

}  // namespace

std::string Scramble(std::string_view plain, std::uint64_t seed) {
  std::string out;
  out.reserve(plain.size() * 2);
  RandomGenerator rng(seed);
  for (unsigned char v : plain) {
    const int r = static_cast<int>(rng.Below(6));
    const int a = v ^ r;
    out.push_back(kScrambleAlphabet[a % kL]);
    out.push_back(kScrambleAlphabet[(a / kL) * 8 + r]);
  }
  return out;
}

std::string Unscramble(std::string_view scrambled) {
  std::string out;
  out.reserve(scrambled.size() / 2 + 1);
  for (std::size_t i = 0; i < scrambled.size(); i += 2) {
    const int p1 = kPositions[static_cast<unsigned char>(scrambled[i])];
    const int p2 = i + 1 < scrambled.size() ? kPositions[static_cast<unsigned char>(scrambled[i + 1])] : 0;
    const int q = p2 / 8;
    const int r = p2 - 8 * q;
    const int b = (q * kL + p1) & 0xFF;
    out.push_back(static_cast<char>(b ^ r));
  }
  return out;
}

}  // namespace qorvel
