// GBK text: conversion to and from UTF-8, and the character-aligned search,
// split, replace and trim that every part of the program uses.
//
// Text inside the program is GBK bytes held in std::string. A byte of 0x80 or
// above starts a two-byte character, which every operation here steps over
// whole, so a search never matches across a character boundary.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

// The result of a conversion that may fail: the text, or a message that says
// what could not be converted and where.
struct ConversionResult {
  std::optional<std::string> text;
  std::string error;
  explicit operator bool() const { return text.has_value(); }
};

// UTF-8 to GBK. Fails on invalid UTF-8 and on characters that GBK lacks.
ConversionResult Utf8ToGbk(std::string_view utf8);
// GBK to UTF-8. Fails on byte sequences that are not GBK.
ConversionResult GbkToUtf8(std::string_view gbk);

// For texts known to convert (literals in code, checked table entries): the
// conversion, or the empty text when it fails.
std::string Gbk(std::string_view utf8);
std::string Utf8(std::string_view gbk);

// True for a byte that starts a two-byte character.
inline bool IsLeadByte(unsigned char c) { return c >= 0x80; }

// The byte length of the character starting at pos (1 or 2; 1 for a lead
// byte at the very end of the text).
inline std::size_t CharLengthAt(std::string_view text, std::size_t pos) {
  return (IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size()) ? 2 : 1;
}

// Number of characters (a lead byte at the end counts as one).
std::size_t CharCount(std::string_view text);
// The characters of a text, each a view of one or two bytes.
std::vector<std::string_view> SplitChars(std::string_view text);

// The first occurrence of needle at or after the character boundary `from`,
// looked for only at character starts. std::string_view::npos if none. An
// empty needle is never found.
std::size_t FindAligned(std::string_view text, std::string_view needle, std::size_t from = 0);
inline bool ContainsAligned(std::string_view text, std::string_view needle) {
  return FindAligned(text, needle) != std::string_view::npos;
}

// Splits at every character-aligned occurrence of separator. Each match ends
// the current piece, even an empty one; the rest after the last match is a
// piece only if it is not empty. An empty separator gives the whole text as
// one piece (none for the empty text).
std::vector<std::string_view> SplitAligned(std::string_view text, std::string_view separator);

// Replaces every character-aligned occurrence of `from` by `to`, scanning on
// after each replacement.
std::string ReplaceAligned(std::string_view text, std::string_view from, std::string_view to);

// The full-width blank "　" in GBK.
inline constexpr std::string_view kFullWidthBlank = "\xA1\xA1";

// Removes leading and trailing blanks: the ASCII space and the full-width
// blank.
std::string_view TrimBlanks(std::string_view text);

// ASCII letters to lower (upper) case; other bytes, Chinese characters and
// their trail bytes included, stay.
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);

// A number read by its leading decimal digits: "12abc" reads 12; "", "ab",
// " 5" and "-5" read 0. The value saturates instead of overflowing.
long long LeadingNumber(std::string_view text);

}  // namespace qorvel
