// What the start-up and the cloud bring for the windows: the configuration
// document, the poets of the poetry page, the parenting days, and whether
// generating is allowed yet. Each change is announced.
#pragma once

#include <QObject>
#include <QStringList>
#include <vector>

#include "cloud/cloud_config.h"
#include "generation/poems.h"

namespace qorvel {

class CloudStateStore : public QObject {
  Q_OBJECT

 public:
  explicit CloudStateStore(QObject* parent = nullptr) : QObject(parent) {}

  const CloudConfig& Config() const { return config_; }
  void PublishConfig(CloudConfig config);
  const std::vector<PoetRow>& Poets() const { return poets_; }
  void PublishPoets(std::vector<PoetRow> poets);
  const QStringList& ParentingDays() const { return parentingDays_; }
  void PublishParentingDays(QStringList days);
  // False until the start-up has read the local data.
  bool GenerateEnabled() const { return generateEnabled_; }
  void PublishGenerateEnabled(bool enabled);

 signals:
  void configChanged();
  void poetsChanged();
  void parentingDaysChanged();
  void generateEnabledChanged(bool enabled);

 private:
  CloudConfig config_;
  std::vector<PoetRow> poets_;
  QStringList parentingDays_;
  bool generateEnabled_ = false;
};

}  // namespace qorvel
