/*
 * Builds the GBK tables of the ten stems and the twelve branches once each, from their UTF-8
 * texts. Cycle numbers are named by indexing those tables, and characters are found by a linear
 * search of them.
 */
#include "calendar/stems_branches.h"

#include <vector>

#include "base/gbk_text.h"

namespace qorvel {
namespace {

template <std::size_t N>
std::array<std::string, N> CharactersOf(const char* utf8) {
  const std::string text = Gbk(utf8);
  const std::vector<std::string_view> chars = SplitChars(text);
  std::array<std::string, N> result;
  // Extra pieces are dropped, and positions with no piece keep empty entries.
  for (std::size_t i = 0; i < N && i < chars.size(); ++i) result[i] = chars[i];
  return result;
}

template <std::size_t N>
int IndexIn(const std::array<std::string, N>& set, std::string_view c) {
  for (std::size_t i = 0; i < N; ++i) {
    // Compares the whole text, so a string of two characters matches nothing and gives -1.
    if (set[i] == c) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

const std::array<std::string, 10>& HeavenlyStems() {
  static const std::array<std::string, 10> stems = CharactersOf<10>("甲乙丙丁戊己庚辛壬癸");
  return stems;
}

const std::array<std::string, 12>& EarthlyBranches() {
  static const std::array<std::string, 12> branches = CharactersOf<12>("子丑寅卯辰巳午未申酉戌亥");
  return branches;
}

std::string StemBranchName(int n) {
  // Folds any n, negatives included, into 0 to 59: n = -1 gives 59, which is 癸亥, and n = 61 gives
  // 1, which is 乙丑. Since 60 is a multiple of both 10 and 12, k % 10 and k % 12 follow n's cycle.
  const int k = (n % 60 + 60) % 60;
  return HeavenlyStems()[k % 10] + EarthlyBranches()[k % 12];
}

int StemIndex(std::string_view character) { return IndexIn(HeavenlyStems(), character); }

int BranchIndex(std::string_view character) { return IndexIn(EarthlyBranches(), character); }

}  // namespace qorvel
