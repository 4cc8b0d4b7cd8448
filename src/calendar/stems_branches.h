// The ten heavenly stems and the twelve earthly branches, and the names of
// the sixty stem-branch pairs of the cycle. Texts are GBK.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qorvel {

// 甲 to 癸.
const std::array<std::string, 10>& HeavenlyStems();

// 子 to 亥.
const std::array<std::string, 12>& EarthlyBranches();

// The name of cycle number n (0 is 甲子, 59 is 癸亥; any n counts modulo
// 60): the stem n mod 10 and the branch n mod 12.
std::string StemBranchName(int n);

// The position of a stem (0 to 9) or a branch (0 to 11) given as one GBK
// character; -1 for any other text.
int StemIndex(std::string_view character);
int BranchIndex(std::string_view character);

}  // namespace qorvel
