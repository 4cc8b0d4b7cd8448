#include "session/pools_store.h"

namespace qorvel {

// Hands the new set to the NamePoolStore, then announces it with replaced().
void PoolsStore::Publish(NamePools pools) {
  pools_.Replace(std::move(pools));
  emit replaced();
}

}  // namespace qorvel
