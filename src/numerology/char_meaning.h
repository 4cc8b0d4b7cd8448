// What the name characters mean: the gloss of each character (字义) and the
// hope it carries (寓意), from the built-in meaning table
// (data/numerology/meanings.txt), and a name's meaning line built from them.
//
// Every text is GBK. The table is materialised once, on first use; after
// that every lookup is a read of constant data, safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace qorvel {

struct CharMeaning {
  std::string gloss;    // 字义: "梓树，落叶乔木；古人以“桑梓”指故乡"
  std::string implied;  // 寓意, a phrase that reads after "寓意": "不忘根本"
};

// The meaning of one character, or null when the table has none (or the
// text is not exactly one character).
const CharMeaning* FindCharMeaning(std::string_view character);

// One character's whole entry as a sentence: "梓：梓树…指故乡，寓意不忘根本。"
// Empty when the table has none.
std::string CharMeaningLine(std::string_view character);

// The 寓意 line of a given name: one sentence built from its characters'
// hopes, its joining words chosen by how many characters have an entry and
// whether their hopes are alike ("“梓”寓意不忘根本，“轩”寓意气宇轩昂，两字
// 相配，寄托着家人的美好期盼。"). Characters without an entry are left out;
// empty when none has one.
std::string NameMeaning(std::string_view given);

// The glosses of a given name's characters: "梓：梓树…；轩：…" (those
// without an entry left out), for the lines that show 字义.
std::string NameGlosses(std::string_view given);

// Materialises the table now rather than on the first lookup.
void PrepareCharMeanings();

}  // namespace qorvel
