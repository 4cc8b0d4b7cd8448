/*
 * Each Publish replaces one value and emits that value's own signal, even when the new value
 * equals the old. Only generateEnabledChanged passes the new value along.
 */
#include "session/cloud_state_store.h"

namespace qorvel {

void CloudStateStore::PublishConfig(CloudConfig config) {
  config_ = std::move(config);
  emit configChanged();
}

void CloudStateStore::PublishPoets(std::vector<PoetRow> poets) {
  poets_ = std::move(poets);
  emit poetsChanged();
}

void CloudStateStore::PublishParentingDays(QStringList days) {
  parentingDays_ = std::move(days);
  emit parentingDaysChanged();
}

void CloudStateStore::PublishGenerateEnabled(bool enabled) {
  generateEnabled_ = enabled;
  emit generateEnabledChanged(enabled);
}

}  // namespace qorvel
