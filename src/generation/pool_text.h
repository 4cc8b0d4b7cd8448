// The plain text of a name-pool file: a version entry and the five pools as
// tag-bracket entries under their built-in tags.
#pragma once

#include <string>
#include <string_view>

#include "generation/name_pools.h"

namespace qorvel {

// The tag of a pool, and of the version entry (GBK).
std::string PoolTag(PoolKind kind);
std::string PoolVersionTag();

// Builds the text: version first, then the five pools.
std::string ComposePoolText(std::string_view version, const NamePools& pools);

// Reads the version and the pools out of a text (each empty when its entry
// is missing).
std::string PoolTextVersion(std::string_view text);
NamePools ParsePoolText(std::string_view text);

}  // namespace qorvel
