#include "base/bar_list.h"

#include "base/gbk_text.h"
#include "base/random.h"

namespace qorvel {

std::vector<std::string_view> SplitBarList(std::string_view list) { return SplitAligned(list, "|"); }

template <typename Items>
static std::string JoinItems(const Items& items) {
  std::size_t total = 0;
  for (const auto& item : items) total += item.size() + 1;
  std::string out;
  out.reserve(total);
  bool first = true;
  for (const auto& item : items) {
    if (!first) out.push_back('|');
    out.append(item);
    first = false;
  }
  return out;
}

std::string JoinBarList(const std::vector<std::string_view>& items) { return JoinItems(items); }
std::string JoinBarList(const std::vector<std::string>& items) { return JoinItems(items); }

namespace {

// Finds the k-th (1-based) item still in the list and removes it, in
// O(log n): a Fenwick tree over "still present" flags keeps the draw exactly
// the one of a list whose gaps are closed after every removal.
class RemainingItems {
 public:
  explicit RemainingItems(std::size_t n) : tree_(n + 1, 0) {
    for (std::size_t i = 1; i <= n; ++i) {
      tree_[i] += 1;
      std::size_t parent = i + (i & (~i + 1));
      if (parent <= n) tree_[parent] += tree_[i];
    }
    step_ = 1;
    while (step_ * 2 <= n) step_ *= 2;
  }

  std::size_t TakeKth(std::size_t k) {
    std::size_t pos = 0;
    for (std::size_t step = step_; step > 0; step /= 2) {
      if (pos + step < tree_.size() && tree_[pos + step] < k) {
        pos += step;
        k -= tree_[pos];
      }
    }
    const std::size_t index = pos + 1;  // 1-based
    for (std::size_t i = index; i < tree_.size(); i += i & (~i + 1)) tree_[i] -= 1;
    return index - 1;
  }

 private:
  std::vector<std::size_t> tree_;
  std::size_t step_;
};

}  // namespace

std::vector<std::string_view> ShuffledItems(std::string_view list) {
  std::vector<std::string_view> items;
  for (std::string_view item : SplitBarList(list)) {
    if (!item.empty()) items.push_back(item);
  }
  const std::size_t n = items.size();
  std::vector<std::string_view> out;
  out.reserve(n);
  RemainingItems remaining(n);
  Rand15 rng;
  for (std::size_t pass = 1; pass <= n; ++pass) {
    rng.Seed(NextSeed());
    const std::size_t r = static_cast<std::size_t>(rng.Next());
    const std::size_t m = n - pass + 1;
    const std::size_t k = 1 + r % m;
    out.push_back(items[remaining.TakeKth(k)]);
  }
  return out;
}

std::string ShuffleBarList(std::string_view list) {
  std::string out;
  out.reserve(list.size() + 1);
  for (std::string_view item : ShuffledItems(list)) out.append(item).push_back('|');
  return out;
}

std::string GivenNameChar(std::string_view name, int which) {
  const std::string_view trimmed = TrimBlanks(name);
  if (trimmed.empty() || trimmed.size() > 4) return {};
  if (which == 1) return std::string(trimmed.substr(0, 2));
  if (which == 2 && trimmed.size() > 2) return std::string(trimmed.substr(trimmed.size() - 2));
  return {};
}

}  // namespace qorvel
