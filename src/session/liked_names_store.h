// The liked names of the running program: one list, written through to
// server.ini at every change (under the file's lock, replaced atomically),
// that announces each change itself. Windows change it only through here.
#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "collections/liked_names.h"

namespace qorvel {

enum class LikeResult {
  Added,
  AlreadyLiked,
  Failed,  // see LikeOutcome::reason; the list is as it was
};

struct LikeOutcome {
  LikeResult result = LikeResult::Failed;
  QString reason;  // for Failed: why, in words (empty otherwise)
};

// The outcome of a removal, a clearing or a note.
struct ListChange {
  bool saved = false;
  QString reason;  // when not saved: why, in words
  explicit operator bool() const { return saved; }
};

class LikedNamesStore : public QObject {
  Q_OBJECT

 public:
  explicit LikedNamesStore(std::filesystem::path serverIni, QObject* parent = nullptr);

  // Reads the stored list; false (and an empty list) when server.ini exists
  // but cannot be read.
  [[nodiscard]] bool Load();
  // Replaces the list in memory by one read elsewhere (the start-up).
  void Publish(LikedNames names);

  // Adds a full name (GBK) to the end of the list unless it is there, and
  // saves in every case.
  LikeOutcome Like(std::string_view name);
  // Each of these saves; a change that cannot be saved leaves the list as it
  // was and answers with the reason (empty on success).
  [[nodiscard]] ListChange Remove(std::size_t position);
  [[nodiscard]] ListChange Clear();
  [[nodiscard]] ListChange SetNote(std::size_t position, std::string_view note);

  bool IsLiked(std::string_view name) const { return liked_.IsLikedName(name); }
  const std::vector<std::string>& Names() const { return liked_.Names(); }
  std::string NoteOf(std::string_view name) const { return liked_.NoteOf(name); }
  // "喜欢的名字(N个)" (GBK).
  std::string ButtonCaption() const { return liked_.ButtonCaption(); }

 signals:
  // Emitted once for every change of the names or their notes.
  void changed();

 private:
  // Runs one change of the core list and announces it when the names or
  // notes moved; `refusal` says why the core refused it.
  ListChange Apply(const std::function<LikedChange(LikedNames&)>& change, const QString& refusal);

  LikedNames liked_;
};

}  // namespace qorvel
