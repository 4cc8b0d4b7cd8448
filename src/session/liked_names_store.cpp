/*
 * Wraps the core LikedNames list so that every edit goes through Apply. Apply copies the names and
 * notes, runs the edit (which saves), turns the core's outcome into a ListChange with a reason in
 * words, and emits changed() only when the names or notes really differ afterwards.
 */
#include "session/liked_names_store.h"

#include "base/builtin_texts.h"

namespace qorvel {
namespace {

QString SaveFailedText() { return QString::fromStdString(BuiltinTextUtf8(TextRole::LikedNamesSaveFailed)); }

}  // namespace

LikedNamesStore::LikedNamesStore(std::filesystem::path serverIni, QObject* parent)
    : QObject(parent), liked_(std::move(serverIni)) {}

// changed() is emitted even when the read failed, so views pick up the emptied list.
bool LikedNamesStore::Load() {
  const bool read = liked_.LoadLikedNames();
  emit changed();
  return read;
}

void LikedNamesStore::Publish(LikedNames names) {
  liked_ = std::move(names);
  emit changed();
}

ListChange LikedNamesStore::Apply(const std::function<LikedChange(LikedNames&)>& change,
                                  const QString& refusal) {
  // These copies are taken before the change so that the comparison after a save can tell whether
  // anything visible moved.
  const std::vector<std::string> names = liked_.Names();
  const LikedNames::Notes notes = liked_.AllNotes();
  switch (change(liked_)) {
    case LikedChange::Saved:
      // The save re-reads the stored list, so it may bring names another
      // program added even when this change itself was none.
      if (liked_.Names() != names || liked_.AllNotes() != notes) emit changed();
      return {true, {}};
    case LikedChange::Refused:
      // A refused change emits no signal and passes on the caller's reason.
      return {false, refusal};
    case LikedChange::SaveFailed:
      break;
  }
  // A failed save falls through to the common save-failure text.
  return {false, SaveFailedText()};
}

LikeOutcome LikedNamesStore::Like(std::string_view name) {
  // This is read before the change: after a successful save the name is liked either way, so only
  // the earlier state can tell Added from AlreadyLiked.
  const bool wasLiked = liked_.IsLikedName(name);
  ListChange change = Apply([name](LikedNames& liked) { return liked.AddLikedName(name); },
                            QStringLiteral("这个名字里有无法保存的符号（“|”或换行）。"));
  if (!change) return {LikeResult::Failed, std::move(change.reason)};
  return {wasLiked ? LikeResult::AlreadyLiked : LikeResult::Added, {}};
}

ListChange LikedNamesStore::Remove(std::size_t position) {
  return Apply([position](LikedNames& liked) { return liked.DeleteLikedName(position); },
               QStringLiteral("这个名字已经不在列表里了。"));
}

ListChange LikedNamesStore::Clear() {
  return Apply([](LikedNames& liked) { return liked.ClearLikedNames(); }, QString());
}

ListChange LikedNamesStore::SetNote(std::size_t position, std::string_view note) {
  // The refusal text shows the note length limit, kLikedNoteMaxChars.
  return Apply([position, note](LikedNames& liked) { return liked.SetNote(position, note); },
               QStringLiteral("备注最多%1个字，请删短一些。").arg(kLikedNoteMaxChars));
}

}  // namespace qorvel
