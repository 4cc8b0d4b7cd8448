/*
 * Builds an 8 px, text-less progress bar whose sheet names @line and @coral for Themed to fill in.
 * The bar starts hidden but keeps its room in the layout.
 */
#include "ui_support/work_progress.h"

#include <QProgressBar>

#include "ui_support/palette.h"

namespace qorvel {

QProgressBar* MakeWorkProgressBar(QWidget* parent, const QString& objectName) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(objectName);
  bar->setTextVisible(false);
  bar->setFixedHeight(8);
  bar->setStyleSheet(
      palette::Themed(u"QProgressBar{border:none;border-radius:4px;background:@line;}"
                      "QProgressBar::chunk{border-radius:4px;background:@coral;}"));
  QSizePolicy keep = bar->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  bar->setSizePolicy(keep);
  bar->hide();
  return bar;
}

}  // namespace qorvel
