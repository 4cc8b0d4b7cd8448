// "姓名对比": two to four liked names side by side, one column each and one
// row per aspect (score, the five grids, pinyin and tones, phases against the
// birth chart, strokes, meaning, source, the sound check, the note); the best
// value of each row is marked with a star on the accent's soft background.
// "打印" and "打印预览" print the comparison as the other lists.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "collections/liked_details.h"

class QPushButton;
class QTableWidget;

namespace qorvel {

class ListPrinter;

class CompareWindow : public QDialog {
  Q_OBJECT

 public:
  // `details`: those of two to four liked names.
  CompareWindow(ListPrinter& printer, std::vector<LikedDetails> details, QWidget* parent = nullptr);

  const std::vector<CompareRow>& Rows() const { return rows_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Print(QPushButton* button, bool preview);

  ListPrinter& printer_;
  std::vector<LikedDetails> details_;
  std::vector<CompareRow> rows_;
  QTableWidget* table_ = nullptr;
};

}  // namespace qorvel
