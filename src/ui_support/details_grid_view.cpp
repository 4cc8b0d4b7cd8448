#include "ui_support/details_grid_view.h"

#include <QHeaderView>
#include <algorithm>

#include "ui_support/fonts.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/palette.h"

namespace qorvel {
namespace {

// Room around a line of text of the cell's font height.
constexpr int kRowPadding = 12;
constexpr int kCellPadding = 18;
constexpr int kMinimumColumnWidth = 40;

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
  merges_ = details.merges;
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
      if (r == 0) item->setBackground(palette::kHeaderFill);
      setItem(r, c, item);
    }
  }
  for (const CellMerge& m : merges_) setSpan(m.row, m.column, m.rows, m.columns);
  // A row the name does not use is hidden (the fifth holds only the last
  // character of a two-character surname with a two-character given name).
  for (int r = 0; r < NameDetails::kRows; ++r) setRowHidden(r, r >= details.rows);
  FitRows();
  FitColumns();
}

std::vector<int> DetailsGridView::NaturalColumnWidths() const {
  std::vector<int> widths(columnCount(), kMinimumColumnWidth);
  const auto textWidth = [this](int r, int c) {
    const QTableWidgetItem* cell = item(r, c);
    return cell ? QFontMetrics(cell->font()).horizontalAdvance(cell->text()) + kCellPadding : 0;
  };
  // Cells of one column first, then each merged cell widens its columns
  // evenly where those are together too narrow. The merges are walked from
  // their own list: a cell inside a merge reports the merge's span too, and
  // counting from there would reach past the last column.
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c)
      if (columnSpan(r, c) == 1) widths[c] = std::max(widths[c], textWidth(r, c));
  for (const CellMerge& m : merges_) {
    const int first = std::clamp(m.column, 0, columnCount());
    const int end = std::clamp(m.column + m.columns, first, columnCount());
    if (end - first < 2) continue;
    int together = 0;
    for (int k = first; k < end; ++k) together += widths[k];
    const int missing = textWidth(m.row, m.column) - together;
    if (missing > 0)
      for (int k = first; k < end; ++k) widths[k] += (missing + (end - first) - 1) / (end - first);
  }
  return widths;
}

void DetailsGridView::FitColumns() {
  std::vector<int> widths = NaturalColumnWidths();
  int total = 0;
  for (int w : widths) total += w;
  // Room to spare goes to every column alike; room missing is taken from
  // each column in proportion to its width.
  const int available = viewport()->width();
  const int spare = available - total;
  for (int c = 0; c < columnCount(); ++c) {
    int w = widths[c];
    if (spare > 0)
      w += spare / columnCount() + (c < spare % columnCount() ? 1 : 0);
    else if (spare < 0 && total > 0)
      w = std::max(1, static_cast<int>(static_cast<long long>(w) * available / total));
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

QSize DetailsGridView::sizeHint() const {
  QSize size = minimumSizeHint();
  int width = 2 * frameWidth();
  for (int w : NaturalColumnWidths()) width += w;
  size.setWidth(std::max(size.width(), width));
  return size;
}

// The least room does not follow the texts: a long name must not widen the
// window that holds the grid; the columns shrink and elide instead.
QSize DetailsGridView::minimumSizeHint() const {
  int height = 2 * frameWidth();
  for (int r = 0; r < rowCount(); ++r)
    if (!isRowHidden(r)) height += rowHeight(r);
  return {2 * frameWidth() + columnCount() * kMinimumColumnWidth, height};
}

}  // namespace qorvel
