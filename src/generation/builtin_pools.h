// The name pools that ship with the program: data/pools/*.txt, built by
// tools/pools from the curated sources and embedded in the binaries.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/name_pools.h"

namespace qorvel {

// The file name of a pool's source ("boys_two.txt" for BoyTwoChar).
std::string_view PoolFileName(PoolKind kind);

// The embedded file of a pool ("pools/boys_two.txt" for BoyTwoChar).
std::string_view BuiltInPoolFile(PoolKind kind);

// The names of a pool file's text: one name a line, UTF-8, "#" starting a
// comment line; blank lines are skipped and each name is trimmed. Returns
// the names in GBK, or nothing (and the line's number in `badLine`) when a
// line is not a name GBK can hold or holds a "|".
std::optional<std::vector<std::string>> ParsePoolLines(std::string_view utf8, int& badLine);

// The five pools as the program holds them: GBK bar lists without a
// trailing bar. A pool whose file is missing or malformed is empty.
NamePools BuiltInNamePools();

// The version of the built-in pools (GBK; the first line of
// data/pools/version.txt that is not a comment), empty when missing.
std::string BuiltInPoolVersion();

}  // namespace qorvel
