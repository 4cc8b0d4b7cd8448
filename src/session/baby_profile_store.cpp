/*
 * Keeps two copies of the baby profile: the one the forms show, and the one last saved. Restore
 * sets both, Edit sets only the shown one, and Save copies the shown one into the saved one only
 * after the surname check and the write to server.ini both succeed.
 */
#include "session/baby_profile_store.h"

namespace qorvel {

// The saved copy starts at year 0, so Saved() has no date until a Restore or a Save. The shown
// copy starts at the current year.
BabyProfileStore::BabyProfileStore(const SettingsStore& settings, int currentYear, QObject* parent)
    : QObject(parent),
      settings_(settings),
      currentYear_(currentYear),
      profile_(FreshProfile(currentYear)),
      saved_(FreshProfile(0)) {}

BabyProfile BabyProfileStore::ReadSaved() const { return ReadBabyProfile(settings_, FreshProfile(0)); }

void BabyProfileStore::Restore(const BabyProfile& read) {
  saved_ = read;
  profile_ = read;
  // Only the shown copy gets the current year; the saved copy keeps year 0 so it still reads as
  // undated.
  if (profile_.birth.year <= 0) profile_.birth.year = currentYear_;
  emit changed();
  emit saved();
}

void BabyProfileStore::Edit(const BabyProfile& profile) {
  // An edit equal to the shown profile emits nothing.
  if (profile == profile_) return;
  profile_ = profile;
  emit changed();
}

BabyProfileStore::SaveOutcome BabyProfileStore::Save() {
  const SurnameCheck check = CheckSurname(profile_.surname);
  if (check.fault == SurnameFault::kEmpty) return SaveOutcome::kIncomplete;
  if (check.fault != SurnameFault::kNone) return SaveOutcome::kBadSurname;
  // When the write fails, saved_ stays as it was and no saved() is emitted.
  if (!WriteBabyProfile(settings_, profile_)) return SaveOutcome::kWriteFailed;
  saved_ = profile_;
  emit saved();
  return SaveOutcome::kSaved;
}

}  // namespace qorvel
