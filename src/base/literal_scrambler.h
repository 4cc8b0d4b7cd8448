// The scrambled form of built-in texts: two characters of a fixed alphabet of
// ASCII letters and digits for every byte of the plain text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qorvel {

// The 62 characters, in the one order that the scrambler, the build step and
// every scrambled text share.
inline constexpr std::string_view kScrambleAlphabet =
    "kdaxgXcesNWbKpyzFPiDwvfRu8064qE3GSjMhZr7TtmVnLU9oBH2lI15YOQCAJ";
static_assert(kScrambleAlphabet.size() == 62);

// Scrambles a text (taken as bytes). Each byte gets a random variant drawn
// from `seed`, so scrambles under different seeds differ as a rule and the
// same seed gives the same scramble.
std::string Scramble(std::string_view plain, std::uint64_t seed);

// Unscrambles a text. Pairs are read from the left; a character outside the
// alphabet counts as position 0, and a last lone character is paired with
// the alphabet's first character, so every input gives some bytes and
// nothing fails.
std::string Unscramble(std::string_view scrambled);

}  // namespace qorvel
