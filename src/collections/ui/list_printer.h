// Prints a name list, or shows its print preview, as the titled print table:
// the product title, a header row and one row per name, in a table that fits
// the page width and repeats its header on every page.
#pragma once

#include <QObject>
#include <QString>

#include "collections/print_table.h"
#include "generation/report_list.h"

class QAbstractButton;
class QWidget;

namespace qorvel {

enum class PrintKind { Print, Preview };

// One printer for the whole program: every print or preview refills its one
// table, so the table always holds the last list handed over.
class ListPrinter : public QObject {
  Q_OBJECT

 public:
  explicit ListPrinter(QObject* parent = nullptr);

  // Prints `list` (its first six columns) or previews it. `button`, when
  // given, is disabled with a busy caption while the table is filled and
  // enabled again afterwards.
  void PrintList(QWidget* parent, QAbstractButton* button, const ReportList& list, PrintKind kind);

  // The table of the last print or preview.
  const PrintTable& LastTable() const { return table_; }

  // When set, printing writes this PDF file without asking, and a preview
  // renders into it too instead of opening its window (for tests and the
  // screenshot tour).
  void SetOutputFile(const QString& pdfPath) { outputFile_ = pdfPath; }

 signals:
  void printed(PrintKind kind);

 private:
  PrintTable table_;
  QString outputFile_;
};

}  // namespace qorvel
