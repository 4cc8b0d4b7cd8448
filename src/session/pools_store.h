// The name pools every generation draws from. Background work takes a
// snapshot; a new set replaces the old one at once and is announced.
#pragma once

#include <QObject>
#include <memory>

#include "cloud/pool_file.h"
#include "generation/name_pools.h"

namespace qorvel {

class PoolsStore : public QObject {
  Q_OBJECT

 public:
  explicit PoolsStore(QObject* parent = nullptr) : QObject(parent) {}

  // Safe from any thread.
  std::shared_ptr<const NamePools> Snapshot() const { return pools_.Snapshot(); }
  void Publish(NamePools pools);

 signals:
  void replaced();

 private:
  NamePoolStore pools_;
};

}  // namespace qorvel
