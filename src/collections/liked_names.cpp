/*
 * Keeps the liked names and their notes in memory and stores them as two bar-joined values of
 * server.ini. LoadLikedNames parses both values. Every edit except SaveLikedNames goes through
 * Change: it reparses the stored values inside UpdateValues, applies the caller's edit, drops the
 * notes of names no longer listed and writes back. Only after a successful save does it replace
 * the copies in memory. Notes are written with %XX escapes, so "|", "=" and line breaks can appear
 * in them.
 */
#include "collections/liked_names.h"

#include <algorithm>

#include "base/bar_list.h"
#include "base/gbk_text.h"
#include "settings/settings_store.h"

namespace qorvel {
namespace {

// Pieces are trimmed and empty ones dropped, but duplicates are kept as stored.
std::vector<std::string> ParseLikedNames(std::string_view stored) {
  std::vector<std::string> names;
  for (std::string_view piece : SplitBarList(stored)) {
    const std::string_view name = TrimBlanks(piece);
    if (!name.empty()) names.emplace_back(name);
  }
  return names;
}

// %XX for the bytes that would break an entry; GBK characters pass whole,
// so a trail byte that happens to be "|" is never touched.
std::string EscapeNotePart(std::string_view text) {
  // Only single-byte characters are escaped. Example: "|" is 0x7C and becomes "%7C"; "%" itself
  // becomes "%25", so it decodes unambiguously.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::string_view c : SplitChars(text)) {
    if (c.size() == 1 && (c[0] == '%' || c[0] == '|' || c[0] == '=' || c[0] == '\r' || c[0] == '\n')) {
      const auto byte = static_cast<unsigned char>(c[0]);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out.append(c);
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Steps by CharLengthAt, so two-byte characters pass whole. A "%" not followed by two hex digits,
// of either case, is kept as written.
std::string UnescapeNotePart(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharLengthAt(text, i);
    if (length == 1 && text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
        HexDigit(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
      i += 3;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

LikedNames::Notes ParseNotes(std::string_view stored) {
  LikedNames::Notes notes;
  for (std::string_view piece : SplitBarList(stored)) {
    // A piece without "=" is skipped. Empty names or notes are dropped, and a repeated name keeps
    // its later note.
    const std::size_t equals = FindAligned(piece, "=");
    if (equals == std::string_view::npos) continue;
    std::string name = UnescapeNotePart(piece.substr(0, equals));
    std::string note = UnescapeNotePart(piece.substr(equals + 1));
    if (!name.empty() && !note.empty()) notes[std::move(name)] = std::move(note);
  }
  return notes;
}

// The map iterates by name, so the stored entries come out sorted by name.
std::string JoinNotes(const LikedNames::Notes& notes) {
  std::vector<std::string> entries;
  for (const auto& [name, note] : notes) entries.push_back(EscapeNotePart(name) + "=" + EscapeNotePart(note));
  return JoinBarList(entries);
}

}  // namespace

LikedNames::LikedNames(std::filesystem::path serverIni) : serverIni_(std::move(serverIni)) {}

// A missing file counts as an empty list. Any other read problem is kept in problem_ and leaves
// the names empty.
bool LikedNames::LoadLikedNames() {
  names_.clear();
  problem_ = {};
  const FileRead file = ReadFileChecked(serverIni_, kSettingsFileLimit);
  if (!file && file.problem.kind != FileProblemKind::Missing) {
    problem_ = file.problem;
    return false;
  }
  names_ = ParseLikedNames(ReadWholeValue(serverIni_, kSectionBasicSettings, kKeyLikedNames));
  notes_ = ParseNotes(ReadWholeValue(serverIni_, kSectionBasicSettings, kKeyLikedNotes));
  return true;
}

bool LikedNames::IsLikedName(std::string_view name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

// values[0] and values[1] follow the order of the two keys passed, names then notes.
LikedChange LikedNames::Change(const std::function<void(std::vector<std::string>&, Notes&)>& edit) {
  problem_ = {};
  std::vector<std::string> result;
  Notes notes;
  const bool saved = UpdateValues(
      serverIni_, kSectionBasicSettings, {std::string(kKeyLikedNames), std::string(kKeyLikedNotes)},
      [&](std::vector<std::string>& values) {
        result = ParseLikedNames(values[0]);
        notes = ParseNotes(values[1]);
        edit(result, notes);
        // The note of a name that is no longer liked goes with it.
        std::erase_if(notes, [&](const auto& entry) {
          return std::find(result.begin(), result.end(), entry.first) == result.end();
        });
        values[0] = JoinBarList(result);
        // The notes value is rewritten only when its parsed content changed, so an untouched value
        // keeps its stored text.
        if (ParseNotes(values[1]) != notes) values[1] = JoinNotes(notes);
      },
      &problem_);
  // On failure names_ and notes_ keep their earlier contents.
  if (!saved) return LikedChange::SaveFailed;
  names_ = std::move(result);
  notes_ = std::move(notes);
  return LikedChange::Saved;
}

LikedChange LikedNames::AddLikedName(std::string_view name) {
  // "|" is searched character-aligned so a GBK trail byte equal to "|" is allowed; line breaks are
  // searched byte by byte.
  if (FindAligned(name, "|") != std::string_view::npos ||
      name.find_first_of("\r\n") != std::string_view::npos) {
    return LikedChange::Refused;
  }
  // Saves even when the name is already present.
  return Change([name](std::vector<std::string>& names, Notes&) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
  });
}

// Writes only the names, outside Change and without touching the notes value.
bool LikedNames::SaveLikedNames() {
  problem_ = {};
  return WriteValue(serverIni_, kSectionBasicSettings, kKeyLikedNames, JoinBarList(names_), &problem_);
}

LikedChange LikedNames::DeleteLikedName(std::size_t position) {
  if (position >= names_.size()) return LikedChange::Refused;
  // The entry is found in the stored list by its name: the same occurrence
  // of that name as in memory (loaded lists may hold a name twice). A name
  // removed meanwhile by another process stays removed.
  const std::string name = names_[position];
  // Example: in memory {A, B, A} with position 2 gives occurrence 1, so the second A of the stored
  // list is removed. If the stored list holds fewer A's, nothing is removed.
  const auto occurrence = std::count(names_.begin(), names_.begin() + static_cast<long>(position), name);
  return Change([&](std::vector<std::string>& names, Notes&) {
    long seen = 0;
    for (auto it = names.begin(); it != names.end(); ++it) {
      if (*it == name && seen++ == occurrence) {
        names.erase(it);
        return;
      }
    }
  });
}

LikedChange LikedNames::ClearLikedNames() {
  return Change([](std::vector<std::string>& names, Notes&) { names.clear(); });
}

LikedChange LikedNames::SetNote(std::size_t position, std::string_view note) {
  if (position >= names_.size()) return LikedChange::Refused;
  const std::string_view trimmed = TrimBlanks(note);
  // The limit counts characters after trimming, not bytes.
  if (CharCount(trimmed) > kLikedNoteMaxChars) return LikedChange::Refused;
  const std::string name = names_[position];
  // A name removed meanwhile by another process keeps no note.
  return Change([&](std::vector<std::string>& names, Notes& notes) {
    if (std::find(names.begin(), names.end(), name) == names.end()) return;
    if (trimmed.empty()) {
      notes.erase(name);
    } else {
      notes[name] = std::string(trimmed);
    }
  });
}

std::string LikedNames::NoteOf(std::string_view name) const {
  // The transparent comparator lets the string_view be looked up without building a string.
  const auto it = notes_.find(name);
  return it == notes_.end() ? std::string() : it->second;
}

std::string LikedNames::ButtonCaption() const {
  // The count is the size of the list in memory.
  return Gbk("喜欢的名字(") + std::to_string(names_.size()) + Gbk("个)");
}

}  // namespace qorvel
