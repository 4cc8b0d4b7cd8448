// The baby's profile as the program holds it: the one the forms show and
// edit, and the one last saved, which the naming modes that work on the
// saved baby read. A change announces itself.
#pragma once

#include <QObject>

#include "generation/baby_profile.h"
#include "settings/basic_info.h"
#include "settings/settings_store.h"

namespace qorvel {

class BabyProfileStore : public QObject {
  Q_OBJECT

 public:
  // `currentYear` is the year a new profile's date starts at.
  BabyProfileStore(const SettingsStore& settings, int currentYear, QObject* parent = nullptr);

  // The profile the forms show, unsaved edits included.
  const BabyProfile& Profile() const { return profile_; }
  // The profile as last saved or read from server.ini; no date (year 0)
  // while none was saved.
  const BabyProfile& Saved() const { return saved_; }

  // Reads server.ini; safe on a worker thread (it touches no member that
  // changes).
  BabyProfile ReadSaved() const;
  // Takes a profile read by ReadSaved as both the saved and the shown one.
  void Restore(const BabyProfile& read);

  // Replaces the shown profile, not saving it.
  void Edit(const BabyProfile& profile);

  enum class SaveOutcome {
    kSaved,
    kIncomplete,   // a blank surname: nothing written
    kBadSurname,   // a surname CheckSurname refuses: nothing written
    kWriteFailed,  // server.ini could not be written: left as it was
  };
  // Saves the shown profile (all keys in one replacement of server.ini).
  SaveOutcome Save();

 signals:
  // The shown profile changed (an edit, a restore or a save).
  void changed();
  // The saved profile changed (a save or a restore).
  void saved();

 private:
  const SettingsStore& settings_;
  int currentYear_;
  BabyProfile profile_;
  BabyProfile saved_;
};

}  // namespace qorvel
