#include "generation/pool_text.h"

#include "base/builtin_texts.h"
#include "base/tag_value.h"

namespace qorvel {

std::string PoolTag(PoolKind kind) {
  switch (kind) {
    case PoolKind::BoyOneChar:
      return BuiltinText(TextRole::PoolTagBoyOneChar);
    case PoolKind::GirlOneChar:
      return BuiltinText(TextRole::PoolTagGirlOneChar);
    case PoolKind::BoyTwoChar:
      return BuiltinText(TextRole::PoolTagBoyTwoChar);
    case PoolKind::GirlTwoChar:
      return BuiltinText(TextRole::PoolTagGirlTwoChar);
    case PoolKind::Nickname:
      return BuiltinText(TextRole::PoolTagNickname);
  }
  return {};
}

std::string PoolVersionTag() { return BuiltinText(TextRole::PoolTagVersion); }

std::string ComposePoolText(std::string_view version, const NamePools& pools) {
  std::string text;
  text.append(PoolVersionTag()).append("[").append(version).append("]\r\n");
  for (int k = 0; k < 5; ++k) {
    text.append(PoolTag(static_cast<PoolKind>(k))).append("[").append(pools.pools[k]).append("]\r\n");
  }
  return text;
}

std::string PoolTextVersion(std::string_view text) { return TagValue(text, PoolVersionTag()); }

NamePools ParsePoolText(std::string_view text) {
  NamePools pools;
  for (int k = 0; k < 5; ++k) pools.pools[k] = TagValue(text, PoolTag(static_cast<PoolKind>(k)));
  return pools;
}

}  // namespace qorvel
