/*
 * Start replaces the surname and clears the names and the reason. Finish fills the names and the
 * reason but keeps the surname. Replace sets all three. Each of them emits changed().
 */
#include "session/last_generation_store.h"

namespace qorvel {

void LastGenerationStore::Start(std::string surname) {
  last_ = {std::move(surname), {}, {}};
  emit changed();
}

void LastGenerationStore::Finish(std::vector<std::string> names, std::string emptyReason) {
  last_.names = std::move(names);
  last_.emptyReason = std::move(emptyReason);
  emit changed();
}

void LastGenerationStore::Replace(LastGeneration last) {
  last_ = std::move(last);
  emit changed();
}

}  // namespace qorvel
