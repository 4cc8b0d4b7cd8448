// The grid of a name's details: each character with its traditional form,
// pinyin, strokes and phase, and the score, as the core lays them out
// (merged cells, font heights, the red score). Used wherever a name is
// judged: the evaluation tab, the high-score list and the liked names.
#pragma once

#include <QTableWidget>
#include <vector>

#include "numerology/evaluation_report.h"

namespace qorvel {

class DetailsGridView : public QTableWidget {
  Q_OBJECT

 public:
  explicit DetailsGridView(QWidget* parent = nullptr);

  // Replaces every cell, merge and format with those of `details`.
  void ShowDetails(const NameDetails& details);
  // The header row alone, as the grid stands before any name is judged.
  void ShowHeadersOnly();

  QString CellText(int row, int column) const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitRows();
  // Each column as wide as its widest text (merged cells shared among their
  // columns).
  std::vector<int> NaturalColumnWidths() const;
  // The natural widths, the room to spare shared alike; in a narrower grid
  // every column gives up its share and long texts are elided.
  void FitColumns();

  std::vector<CellMerge> merges_;
};

}  // namespace qorvel
