// The built-in texts, fetched by role and unscrambled where they are used.
#pragma once

#include <string>
#include <string_view>

#include "base/builtin_texts_gen.h"

namespace qorvel {

// The plain text (GBK) of a role.
std::string BuiltinText(TextRole role);
// The same, converted to UTF-8 for the edges (widgets, command line).
std::string BuiltinTextUtf8(TextRole role);
// The scrambled form that the binary carries.
std::string_view ScrambledBuiltinText(TextRole role);
// The role's name as written in builtin_texts.txt.
std::string_view TextRoleName(TextRole role);

}  // namespace qorvel
