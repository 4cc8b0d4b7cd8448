// Prints a name list, or shows its print preview, as the titled print table:
// the product title, a header row and one row per name, in a table that fits
// the page width and repeats its header on every page.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPageLayout>
#include <QString>

#include "collections/print_table.h"
#include "generation/report_list.h"

class QAbstractButton;
class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace qorvel {

class MessageService;

enum class PrintKind { Print, Preview };

// How a print or preview ended.
enum class PrintOutcome {
  Done,       // printed, written or previewed
  Cancelled,  // the user closed the print dialog
  Failed,     // the printer or the file could not be written (shown as an error)
};

// Paints `table` on `device`, page after page: the title band on the first
// page, the header row at the top of every page, the page number at the
// foot. Columns share the page width by their widest text; merged cells
// span their columns.
void PaintPrintTable(QPainter& painter, QPagedPaintDevice& device, const PrintTable& table);

// The whole table as a PDF document on the page layout (A4 portrait by
// default); empty when it could not be made.
QByteArray PrintTablePdf(const PrintTable& table, const QPageLayout& layout = {});

// One printer for the whole program: every print or preview refills its one
// table, so the table always holds the last list handed over.
class ListPrinter : public QObject {
  Q_OBJECT

 public:
  explicit ListPrinter(QObject* parent = nullptr);

  // Where failures are shown (the context sets it); none: not shown.
  void SetMessages(MessageService* messages) { messages_ = messages; }

  // Prints `list` (its first six columns) or previews it. `button`, when
  // given, is disabled with a busy caption while the table is filled, gets
  // its normal caption back, and is enabled again once the print dialog or
  // the preview has closed.
  PrintOutcome PrintList(QWidget* parent, QAbstractButton* button, const ReportList& list, PrintKind kind);

  // The same for a table laid out by the caller (the comparison, the liked
  // list).
  PrintOutcome PrintTableOf(QWidget* parent, QAbstractButton* button, const PrintTable& table,
                            PrintKind kind);

  // The table of the last print or preview.
  const PrintTable& LastTable() const { return table_; }

  // When set, printing writes this PDF file without asking, and a preview
  // renders into it too instead of opening its window (for tests and the
  // screenshot tour).
  void SetOutputFile(const QString& pdfPath) { outputFile_ = pdfPath; }

 signals:
  void printed(PrintKind kind);

 private:
  PrintOutcome Finish(QWidget* parent, QAbstractButton* button, PrintKind kind);
  PrintOutcome Run(QWidget* parent, PrintKind kind);
  bool WritePdf(const QString& path, const QPageLayout& layout) const;
  void ReportFailure(QWidget* parent) const;

  PrintTable table_;
  QString outputFile_;
  MessageService* messages_ = nullptr;
};

}  // namespace qorvel
