/*
 * Builds the side-by-side comparison dialog. CompareLikedNames turns the liked names' details into
 * rows. The table is then filled with one column per name, and each row's best cells are starred
 * and highlighted. Row heights follow the wrapped texts whenever column widths change and when the
 * dialog is first shown. Printing rebuilds a print table from the same rows and details and hands
 * it to ListPrinter.
 */
#include "collections/ui/compare_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "collections/ui/list_printer.h"
#include "collections/ui/share_card.h"
#include "ui_support/fonts.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/palette.h"

namespace qorvel {
namespace {

using palette::kCoral;
using palette::kCoralSoft;

}  // namespace

CompareWindow::CompareWindow(ListPrinter& printer, std::vector<LikedDetails> details, QWidget* parent)
    : QDialog(parent), printer_(printer), details_(std::move(details)) {
  setObjectName(QStringLiteral("compareWindow"));
  setWindowTitle(QStringLiteral("姓名对比"));
  // rows_ and details_ are kept for the dialog's whole life, because Print rebuilds its table from
  // both.
  rows_ = CompareLikedNames(details_);

  table_ = new QTableWidget(static_cast<int>(rows_.size()), static_cast<int>(details_.size()), this);
  table_->setObjectName(QStringLiteral("compareTable"));
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setWordWrap(true);
  table_->setFocusPolicy(Qt::NoFocus);
  QStringList headers;
  for (const LikedDetails& d : details_) headers << FromGbk(d.fullName);
  table_->setHorizontalHeaderLabels(headers);
  QFont nameFont = table_->horizontalHeader()->font();
  nameFont.setFamily(SerifFontFamily());
  nameFont.setPointSizeF(15);
  nameFont.setWeight(QFont::DemiBold);
  table_->horizontalHeader()->setFont(nameFont);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table_->horizontalHeader()->setMinimumHeight(44);
  QStringList rowHeadings;
  for (const CompareRow& row : rows_) rowHeadings << FromGbk(row.heading);
  table_->setVerticalHeaderLabels(rowHeadings);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  for (int r = 0; r < table_->rowCount(); ++r) {
    const CompareRow& row = rows_[static_cast<std::size_t>(r)];
    for (int c = 0; c < table_->columnCount(); ++c) {
      // Each row's best and cells are indexed by table column. So every CompareRow must carry one
      // entry per name in details_.
      const bool best = row.best[static_cast<std::size_t>(c)];
      auto* item = new QTableWidgetItem((best ? QStringLiteral("★ ") : QString()) +
                                        FromGbk(row.cells[static_cast<std::size_t>(c)]));
      item->setTextAlignment(Qt::AlignCenter);
      if (best) {
        item->setBackground(kCoralSoft);
        item->setForeground(kCoral);
        QFont bold = item->font();
        bold.setWeight(QFont::DemiBold);
        item->setFont(bold);
        // Marks the best cell in the item data, so it can be read back without parsing the star or
        // the colours.
        item->setData(Qt::UserRole, true);
      }
      table_->setItem(r, c, item);
    }
  }

  auto* print = new QPushButton(QStringLiteral("打印"), this);
  print->setObjectName(QStringLiteral("printButton"));
  auto* preview = new QPushButton(QStringLiteral("打印预览"), this);
  preview->setObjectName(QStringLiteral("previewButton"));
  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  close->setObjectName(QStringLiteral("closeButton"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(print);
  buttons->addWidget(preview);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(12);
  layout->addWidget(table_, 1);
  layout->addLayout(buttons);
  // The width grows with the name count. For example, three names give 260 + 230 × 3 = 950 pixels.
  resize(260 + 230 * static_cast<int>(details_.size()), 700);
  // Wrapped texts take the height they need at the columns' widths.
  connect(table_->horizontalHeader(), &QHeaderView::sectionResized, table_,
          [this] { table_->resizeRowsToContents(); });

  // The pressed button is passed on, so the printer can disable it while the print or preview
  // runs.
  connect(print, &QPushButton::clicked, this, [this, print] { Print(print, false); });
  connect(preview, &QPushButton::clicked, this, [this, preview] { Print(preview, true); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// Rows are fitted once the dialog is visible, because column widths are only final after layout.
// Before that, the row heights would match the wrong widths.
void CompareWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  table_->resizeRowsToContents();
}

// A fresh print table is built on each press, so a print always matches the rows shown.
void CompareWindow::Print(QPushButton* button, bool preview) {
  printer_.PrintTableOf(this, button, CompareTable(rows_, details_),
                        preview ? PrintKind::Preview : PrintKind::Print);
}

}  // namespace qorvel
