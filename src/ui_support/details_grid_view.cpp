#include "ui_support/details_grid_view.h"

#include <QHeaderView>
#include <algorithm>

#include "ui_support/fonts.h"
#include "ui_support/gbk_qt.h"

namespace qorvel {
namespace {

// Room around a line of text of the cell's font height.
constexpr int kRowPadding = 12;
constexpr int kCellPadding = 18;
constexpr int kMinimumColumnWidth = 40;
const QColor kHeaderBackground(0xFF, 0xF7, 0xEF);

}  // namespace

DetailsGridView::DetailsGridView(QWidget* parent)
    : QTableWidget(NameDetails::kRows, NameDetails::kColumns, parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::NoFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWordWrap(false);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  ShowHeadersOnly();
}

void DetailsGridView::ShowHeadersOnly() {
  NameDetails details = NameDetailsGrid("", "");
  for (int r = 1; r < NameDetails::kRows; ++r)
    for (GridCell& cell : details.cells[r]) cell.text.clear();
  ShowDetails(details);
}

void DetailsGridView::ShowDetails(const NameDetails& details) {
  clearSpans();
  const QString family = InterfaceFontFamily();
  for (int r = 0; r < NameDetails::kRows; ++r) {
    for (int c = 0; c < NameDetails::kColumns; ++c) {
      const GridCell& cell = details.cells[r][c];
      auto* item = new QTableWidgetItem(FromGbk(cell.text));
      QFont font = this->font();
      if (!family.isEmpty()) font.setFamily(family);
      if (cell.fontHeight > 0) font.setPixelSize(cell.fontHeight);
      item->setFont(font);
      item->setForeground(QColor(cell.color.r, cell.color.g, cell.color.b));
      item->setTextAlignment(cell.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
      if (r == 0) item->setBackground(kHeaderBackground);
      setItem(r, c, item);
    }
  }
  for (const CellMerge& m : details.merges) setSpan(m.row, m.column, m.rows, m.columns);
  FitRows();
  FitColumns();
}

std::vector<int> DetailsGridView::NaturalColumnWidths() const {
  std::vector<int> widths(columnCount(), kMinimumColumnWidth);
  const auto textWidth = [this](int r, int c) {
    const QTableWidgetItem* cell = item(r, c);
    return cell ? QFontMetrics(cell->font()).horizontalAdvance(cell->text()) + kCellPadding : 0;
  };
  // Cells of one column first, then merged cells widen their columns evenly
  // where those are together too narrow.
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c)
      if (columnSpan(r, c) == 1) widths[c] = std::max(widths[c], textWidth(r, c));
  for (int r = 0; r < rowCount(); ++r) {
    for (int c = 0; c < columnCount(); ++c) {
      const int span = columnSpan(r, c);
      if (span <= 1 || rowSpan(r, c) < 1) continue;
      int together = 0;
      for (int k = c; k < c + span; ++k) together += widths[k];
      const int missing = textWidth(r, c) - together;
      if (missing > 0)
        for (int k = c; k < c + span; ++k) widths[k] += (missing + span - 1) / span;
    }
  }
  return widths;
}

void DetailsGridView::FitColumns() {
  std::vector<int> widths = NaturalColumnWidths();
  int total = 0;
  for (int w : widths) total += w;
  // Room to spare goes to every column alike.
  const int spare = viewport()->width() - total;
  for (int c = 0; c < columnCount(); ++c) {
    int w = widths[c];
    if (spare > 0) w += spare / columnCount() + (c < spare % columnCount() ? 1 : 0);
    setColumnWidth(c, w);
  }
  updateGeometry();
}

void DetailsGridView::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  FitColumns();
}

void DetailsGridView::FitRows() {
  for (int r = 0; r < rowCount(); ++r) {
    int height = 0;
    for (int c = 0; c < columnCount(); ++c)
      if (const QTableWidgetItem* cell = item(r, c))
        height = std::max(height, QFontMetrics(cell->font()).height());
    setRowHeight(r, height + kRowPadding);
  }
  updateGeometry();
}

QString DetailsGridView::CellText(int row, int column) const {
  const QTableWidgetItem* cell = item(row, column);
  return cell ? cell->text() : QString();
}

QSize DetailsGridView::sizeHint() const { return minimumSizeHint(); }

QSize DetailsGridView::minimumSizeHint() const {
  int height = 2 * frameWidth();
  for (int r = 0; r < rowCount(); ++r) height += rowHeight(r);
  int width = 2 * frameWidth();
  for (int w : NaturalColumnWidths()) width += w;
  return {width, height};
}

}  // namespace qorvel
