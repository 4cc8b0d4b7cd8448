/*
 * Replaces the info and the control values together. It always emits restored() first, then
 * saved() only when the values were just written.
 */
#include "session/basic_info_store.h"

namespace qorvel {

void BasicInfoStore::Publish(BasicInfo info, BasicInfoControls controls, bool saved) {
  info_ = std::move(info);
  controls_ = std::move(controls);
  emit restored();
  if (saved) emit this->saved();
}

}  // namespace qorvel
