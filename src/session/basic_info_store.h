// The saved basic information and the values of both sets of its controls
// after the last restore (the naming tab binds to `Values().tab`).
#pragma once

#include <QObject>

#include "settings/basic_info.h"

namespace qorvel {

class BasicInfoStore : public QObject {
  Q_OBJECT

 public:
  explicit BasicInfoStore(QObject* parent = nullptr) : QObject(parent) {}

  const BasicInfo& Info() const { return info_; }
  const BasicInfoControls& Values() const { return controls_; }
  // Takes new values; `saved` when they were just written to server.ini.
  void Publish(BasicInfo info, BasicInfoControls controls, bool saved);

 signals:
  void saved();
  void restored();

 private:
  BasicInfo info_;
  BasicInfoControls controls_;
};

}  // namespace qorvel
