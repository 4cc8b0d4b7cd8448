// The liked names: full names the user marked with "喜欢", kept in memory and
// written through to server.ini (section "基本设置", key "喜欢的名字") at
// every change.
//
// Each change is made to the list as stored at that moment, under the lock of
// server.ini, so the program and the command-line tool (or two windows)
// never lose each other's names; the list in memory then becomes the stored
// list. A change that cannot be saved leaves the list in memory as it was
// and is reported to the caller, who shows BuiltinText(LikedNamesSaveFailed).
//
// Each name can carry a short note (who suggested it, what the grandparents
// said). The notes live beside the list, under the key "喜欢的名字备注" of the
// same section, so the list's own value stays as older versions and other
// programs read it. Notes are kept by name: entries joined by "|", each
// "NAME=NOTE" with "%", "|", "=" and line breaks written as %XX. A note is
// changed under the same lock and in the same replacement as the list, and
// the note of a name that leaves the list goes with it.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"

namespace qorvel {

inline constexpr std::string_view kSectionBasicSettings = "\xBB\xF9\xB1\xBE\xC9\xE8\xD6\xC3";  // 基本设置
inline constexpr std::string_view kKeyLikedNames = "\xCF\xB2\xBB\xB6\xB5\xC4\xC3\xFB\xD7\xD6";  // 喜欢的名字
inline constexpr std::string_view kKeyLikedNotes =
    "\xCF\xB2\xBB\xB6\xB5\xC4\xC3\xFB\xD7\xD6\xB1\xB8\xD7\xA2";  // 喜欢的名字备注
// The longest note, in characters.
inline constexpr std::size_t kLikedNoteMaxChars = 200;

enum class LikedChange {
  Saved,
  Refused,     // a name that cannot be stored, or a position outside the list
  SaveFailed,  // server.ini could not be read or written; nothing changed
};

class LikedNames {
 public:
  // Notes by name.
  using Notes = std::map<std::string, std::string, std::less<>>;

  explicit LikedNames(std::filesystem::path serverIni);

  // Reads the stored list: split on "|", each piece trimmed of blanks, empty
  // pieces dropped. The whole stored value is read, however long, so a long
  // list is never cut and then saved shorter. False (with an empty list)
  // when server.ini exists but cannot be read; a missing file or key is an
  // empty list.
  [[nodiscard]] bool LoadLikedNames();
  // True when an entry equals `name` byte for byte.
  bool IsLikedName(std::string_view name) const;
  // Appends `name` unless it is liked already, then saves in every case.
  // A name holding "|" or a line break cannot be stored and is refused.
  [[nodiscard]] LikedChange AddLikedName(std::string_view name);
  // Writes the list in memory as it is ("|" between names), replacing the
  // stored one. False when the file could not be written.
  [[nodiscard]] bool SaveLikedNames();
  // Removes the entry at a 0-based position of the list in memory and saves;
  // Refused for a position outside the list.
  [[nodiscard]] LikedChange DeleteLikedName(std::size_t position);
  // Empties the list and saves.
  [[nodiscard]] LikedChange ClearLikedNames();
  // Sets the note of the name at a 0-based position (trimmed of blanks; an
  // empty note removes it) and saves. Refused for a position outside the
  // list or a note longer than kLikedNoteMaxChars characters.
  [[nodiscard]] LikedChange SetNote(std::size_t position, std::string_view note);
  // The note of a name, empty when it has none.
  std::string NoteOf(std::string_view name) const;

  const std::vector<std::string>& Names() const { return names_; }
  const Notes& AllNotes() const { return notes_; }
  // "喜欢的名字(N个)" (GBK), the caption of the main window's button.
  std::string ButtonCaption() const;
  // Why the last load or save failed.
  const FileProblem& LastProblem() const { return problem_; }
  const std::filesystem::path& File() const { return serverIni_; }

 private:
  // Applies `edit` to the stored list under the lock and saves; on success
  // the list in memory becomes the result.
  LikedChange Change(const std::function<void(std::vector<std::string>&, Notes&)>& edit);

  std::filesystem::path serverIni_;
  std::vector<std::string> names_;
  Notes notes_;
  FileProblem problem_;
};

}  // namespace qorvel
