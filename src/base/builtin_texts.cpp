/*
 * Looks up built-in texts by role in the generated tables; a role outside 0..kTextRoleCount-1
 * gives an empty view instead of reading past the tables.
 */
#include "base/builtin_texts.h"

#include "base/gbk_text.h"
#include "base/literal_scrambler.h"

namespace qorvel {

std::string_view ScrambledBuiltinText(TextRole role) {
  const int index = static_cast<int>(role);
  if (index < 0 || index >= kTextRoleCount) return {};
  return detail::kScrambledTexts[index];
}

std::string_view TextRoleName(TextRole role) {
  const int index = static_cast<int>(role);
  if (index < 0 || index >= kTextRoleCount) return {};
  return detail::kTextRoleNames[index];
}

// Unscrambles on every call; nothing is cached.
std::string BuiltinText(TextRole role) { return Unscramble(ScrambledBuiltinText(role)); }

std::string BuiltinTextUtf8(TextRole role) { return Utf8(BuiltinText(role)); }

}  // namespace qorvel
