#include "ui_support/work_progress.h"

#include <QProgressBar>

namespace qorvel {

QProgressBar* MakeWorkProgressBar(QWidget* parent, const QString& objectName) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(objectName);
  bar->setTextVisible(false);
  bar->setFixedHeight(8);
  bar->setStyleSheet(
      QStringLiteral("QProgressBar{border:none;border-radius:4px;background:#F0E2D6;}"
                     "QProgressBar::chunk{border-radius:4px;background:#E8615A;}"));
  QSizePolicy keep = bar->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  bar->setSizePolicy(keep);
  bar->hide();
  return bar;
}

}  // namespace qorvel
