#include "numerology/ui/number_table_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "numerology/number_table.h"
#include "ui_support/gbk_qt.h"

namespace qorvel {
namespace {

constexpr int kColumnWidths[kNumberColumnCount] = {80, 67, 150, 150, 150, 150};

// The labels of the details, one per column.
const char* const kDetailLabels[kNumberColumnCount] = {"数理序号：", "吉凶：", "基业：",
                                                       "家庭：",     "健康：", "含义："};

}  // namespace

NumberTableWindow::NumberTableWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("numberTableWindow"));
  setWindowTitle(QStringLiteral("81数理表"));
  setModal(true);
  resize(801, 523);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(8);

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("numberTableList"));
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setAlternatingRowColors(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setColumnCount(kNumberColumnCount);
  QStringList headings;
  for (int c = 0; c < kNumberColumnCount; ++c) headings.append(FromGbk(NumberTableHeading(c)));
  list_->setHeaderLabels(headings);
  for (int c = 0; c < kNumberColumnCount; ++c) list_->setColumnWidth(c, kColumnWidths[c]);
  list_->header()->setStretchLastSection(true);
  for (const NumberRow& row : NumberTable()) {
    auto* item = new QTreeWidgetItem(list_);
    for (int c = 0; c < kNumberColumnCount; ++c) {
      const QString text = FromGbk(row[c]);
      item->setText(c, text);
      // A column too narrow for its text shows the whole text on hover.
      if (c >= kNumberFortune) item->setToolTip(c, text);
    }
  }
  layout->addWidget(list_, 1);

  auto* heading = new QLabel(QStringLiteral("选中一行，查看这个数理的全部解释："), this);
  heading->setObjectName(QStringLiteral("numberDetailsHeading"));
  layout->addWidget(heading);
  details_ = new QPlainTextEdit(this);
  details_->setObjectName(QStringLiteral("numberDetailsEdit"));
  details_->setReadOnly(true);
  layout->addWidget(details_, 1);

  connect(list_, &QTreeWidget::itemSelectionChanged, this, &NumberTableWindow::ShowSelectedRow);
}

void NumberTableWindow::ShowSelectedRow() {
  const QList<QTreeWidgetItem*> selected = list_->selectedItems();
  if (selected.isEmpty()) {
    details_->clear();
    return;
  }
  const QTreeWidgetItem* item = selected.first();
  QStringList lines;
  for (int c = 0; c < kNumberColumnCount; ++c)
    lines.append(QString::fromUtf8(kDetailLabels[c]) + item->text(c));
  details_->setPlainText(lines.join(u'\n'));
}

}  // namespace qorvel
