/*
 * Paints a PrintTable onto paged devices and drives printing, previewing and PDF output.
 * PaintPrintTable measures the columns, scales them to the page width, then splits the data rows
 * over pages. It repeats the header row on each page and draws the title on the first page only.
 * PrintTablePdf paints into an in-memory PDF and rewrites its text-layer maps, so copied text
 * carries ideographs instead of radicals. ListPrinter stores the table to print in table_; Finish,
 * through Run, picks the preview, dialog, PDF-file or direct path and then restores the button and
 * reports the outcome.
 */
#include "collections/ui/list_printer.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "base/builtin_texts.h"
#include "base/files.h"
#include "ui_support/fonts.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/message_service.h"
#include "ui_support/palette.h"

namespace qorvel {
namespace {

// Built-in texts are UTF-8, while table cells are GBK and go through FromGbk.
QString Builtin(TextRole role) { return QString::fromStdString(BuiltinTextUtf8(role)); }

using palette::kInk;
using palette::kMuted;
using palette::kTeal;

// The ideograph a radical's code point stands for (U+2F4A ⽊ gives U+6728 木),
// or the code point itself.
uint IdeographOf(uint code) {
  // Code points outside 0x2E80 to 0x2FDF are returned unchanged without normalising.
  if (code < 0x2E80 || code > 0x2FDF) return code;
  // NFKC normalisation maps a compatibility radical to its unified ideograph.
  const QString folded =
      QString(QChar(static_cast<char16_t>(code))).normalized(QString::NormalizationForm_KC);
  // A fold is only accepted when it gives a single UTF-16 unit at or above 0x3400. Any other
  // result keeps the original code.
  return folded.size() == 1 && folded[0].unicode() >= 0x3400 ? folded[0].unicode() : code;
}

// Formats at least four upper-case hex digits. For example, 0x6728 gives "6728" and 0x41 gives
// "0041".
QByteArray Hex4(uint v) { return QByteArray::number(v, 16).toUpper().rightJustified(4, '0'); }

// One bfrange block's entries rewritten: a range whose code points hold a
// radical becomes an array of single code points, each folded.
QByteArray FixRanges(const QByteArray& block) {
  // Matches one entry, <from> <to>, followed by either one <start> code or a [ ... ] array of
  // codes.
  static const QRegularExpression entry(
      QStringLiteral(R"(<([0-9A-Fa-f]{4})>\s*<([0-9A-Fa-f]{4})>\s*(<([0-9A-Fa-f]{4})>|\[([^\]]*)\]))"));
  static const QRegularExpression item(QStringLiteral(R"(<([0-9A-Fa-f]+)>)"));
  QByteArray out;
  qsizetype last = 0;
  const QString text = QString::fromLatin1(block);
  for (auto it = entry.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    // The entry's from and to codes, parsed as hex.
    const uint from = m.captured(1).toUInt(nullptr, 16), to = m.captured(2).toUInt(nullptr, 16);
    std::vector<QByteArray> codes;
    // The single-start form maps consecutive codes. For example, <0003> <0005> <2F4A> expands to
    // 2F4A, 2F4B and 2F4C.
    if (!m.captured(4).isEmpty()) {
      const uint start = m.captured(4).toUInt(nullptr, 16);
      for (uint g = from; g <= to; ++g) codes.push_back(Hex4(start + (g - from)));
    } else {
      // The array form already lists one destination per code, and each one is taken as written.
      for (auto i = item.globalMatch(m.captured(5)); i.hasNext();)
        codes.push_back(i.next().captured(1).toLatin1());
    }
    bool changed = false;
    for (QByteArray& c : codes) {
      // Only four-digit destinations are folded. Longer ones, such as multi-unit strings, are left
      // alone.
      if (c.size() != 4) continue;
      const uint v = c.toUInt(nullptr, 16), folded = IdeographOf(v);
      if (folded != v) {
        c = Hex4(folded);
        changed = true;
      }
    }
    // Unchanged entries are not copied here. They stay in place in the untouched text between
    // rewritten entries.
    if (!changed) continue;
    // Copies the text between the previous rewritten entry and this one unchanged.
    out += block.mid(last, m.capturedStart() - last);
    // The entry is rewritten in array form, because the folded codes are no longer consecutive.
    out += "<" + m.captured(1).toLatin1() + "> <" + m.captured(2).toLatin1() + "> [";
    for (const QByteArray& c : codes) out += "<" + c + "> ";
    out += "]";
    last = m.capturedEnd();
  }
  // No entry was rewritten, so the original block is returned and the caller's equality test skips
  // it.
  if (last == 0) return block;
  out += block.mid(last);
  return out;
}

// Qt's PDF writer maps each glyph back to the lowest code point the font
// draws with it; CJK fonts draw a Kangxi radical (U+2F4A ⽊) and its
// ideograph (U+6728 木) with one glyph, so the text layer would carry the
// radical. The ToUnicode maps are rewritten to the ideographs, the lengths
// and the cross-reference table moved to match.
QByteArray FoldRadicalsInTextLayer(QByteArray pdf) {
  // A replacement at a byte position in the original PDF. oldLength is the span it replaces.
  struct Edit {
    qsizetype pos, oldLength;
    QByteArray text;
  };
  std::vector<Edit> edits;
  // Each ToUnicode block sits between beginbfrange and endbfrange. A block with no end stops the
  // scan.
  for (qsizetype begin = pdf.indexOf("beginbfrange"); begin >= 0;
       begin = pdf.indexOf("beginbfrange", begin + 1)) {
    const qsizetype end = pdf.indexOf("endbfrange", begin);
    if (end < 0) break;
    // 12 is the length of "beginbfrange", so the block starts right after the keyword.
    const qsizetype from = begin + 12;
    const QByteArray block = pdf.mid(from, end - from);
    const QByteArray fixed = FixRanges(block);
    if (fixed == block) continue;
    // The stream's length, written before it as "/Length N".
    const qsizetype stream = pdf.lastIndexOf("stream", begin);
    const qsizetype length = pdf.lastIndexOf("/Length ", stream);
    if (stream < 0 || length < 0) return pdf;
    // 8 is the length of "/Length ". digits ends at the first non-digit after it.
    qsizetype digits = length + 8;
    while (digits < pdf.size() && pdf[digits] >= '0' && pdf[digits] <= '9') ++digits;
    const long long oldValue = pdf.mid(length + 8, digits - length - 8).toLongLong();
    // The stream's length grows by exactly what the block grew by. For example, an old length of
    // 500 with a block 40 bytes longer becomes 540.
    edits.push_back(
        {length + 8, digits - length - 8, QByteArray::number(oldValue + fixed.size() - block.size())});
    edits.push_back({from, block.size(), fixed});
  }
  // No block changed, so the bytes are returned untouched.
  if (edits.empty()) return pdf;
  // The cross-reference table and startxref, read before the edits.
  const qsizetype startxref = pdf.lastIndexOf("startxref");
  if (startxref < 0) return pdf;
  // The offset of the cross-reference table is the first line after the startxref keyword.
  qsizetype xref = pdf.mid(startxref + 9).trimmed().split('\n').value(0).trimmed().toLongLong();
  // If the offset does not point at an xref table, the PDF is returned unedited rather than
  // half-patched.
  if (xref <= 0 || xref >= pdf.size() || !pdf.mid(xref).startsWith("xref")) return pdf;
  // The line after "xref" is the subsection header "first count". Its second field is the number
  // of entries.
  const qsizetype firstLine = pdf.indexOf('\n', xref) + 1;
  const qsizetype entries = pdf.indexOf('\n', firstLine) + 1;
  const QList<QByteArray> head = pdf.mid(firstLine, entries - firstLine).trimmed().split(' ');
  const int count = head.value(1).toInt();
  std::vector<long long> offsets(count);
  // Each cross-reference entry is 20 bytes long and starts with a 10-digit offset.
  for (int i = 0; i < count; ++i) offsets[i] = pdf.mid(entries + 20 * i, 10).toLongLong();
  // Apply from the end so earlier positions stay valid.
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.pos > b.pos; });
  long long newXref = xref;
  for (const Edit& e : edits) {
    const qsizetype delta = e.text.size() - e.oldLength;
    pdf.replace(e.pos, e.oldLength, e.text);
    // Entry 0 is the free-list head, not an object offset, so it is skipped. Every offset past the
    // edit shifts by the edit's growth.
    for (int i = 1; i < count; ++i)
      if (offsets[i] > e.pos) offsets[i] += delta;
    // The xref table itself moves if it lies after the edit.
    if (newXref > e.pos) newXref += delta;
  }
  // The entries keep the same distance from the xref keyword, because nothing between them is
  // edited.
  const qsizetype newEntries = newXref + (entries - xref);
  for (int i = 1; i < count; ++i)
    pdf.replace(newEntries + 20 * i, 10, QByteArray::number(offsets[i]).rightJustified(10, '0'));
  // startxref is searched again in the edited bytes, and the offset on its next line is replaced
  // with the new xref position.
  const qsizetype newStart = pdf.lastIndexOf("startxref");
  const qsizetype numberStart = pdf.indexOf('\n', newStart) + 1;
  const qsizetype numberEnd = pdf.indexOf('\n', numberStart);
  pdf.replace(numberStart, numberEnd - numberStart, QByteArray::number(newXref));
  return pdf;
}

// A4 portrait with 15 mm margins. This is used for printing and PDF files, and whenever the given
// layout is invalid.
QPageLayout DefaultPageLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                     QPageLayout::Millimeter);
}

// For each cell of the table, the merged range it belongs to (an index into
// table.merges) or -1.
std::vector<std::vector<int>> MergeOwners(const PrintTable& table) {
  // Each merge range is clipped to the table. Where ranges overlap, the later merge owns the cell.
  std::vector<std::vector<int>> owner(static_cast<std::size_t>(table.rowCount),
                                      std::vector<int>(PrintTable::kColumns, -1));
  for (std::size_t i = 0; i < table.merges.size(); ++i) {
    const GridRange& m = table.merges[i];
    for (int r = std::max(0, m.row); r < std::min(table.rowCount, m.row + m.rows); ++r)
      for (int c = std::max(0, m.column); c < std::min(PrintTable::kColumns, m.column + m.columns); ++c)
        owner[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = static_cast<int>(i);
  }
  return owner;
}

struct Cell {
  int column, span;
  QString text;
};

// The cells that start on `row`, left to right.
std::vector<Cell> RowCells(const PrintTable& table, const std::vector<std::vector<int>>& owner, int row) {
  // An unmerged cell yields a span of 1. A merged range yields one cell at its top-left, with its
  // text, and the scan jumps past the range's columns. For example, a merge over columns 1 and 2
  // gives {1, 2, text of column 1}, and scanning goes on at column 3. On lower rows of a multi-row
  // merge, the covered columns give nothing.
  std::vector<Cell> cells;
  const auto& rowCells = table.cells[static_cast<std::size_t>(row)];
  for (int c = 0; c < PrintTable::kColumns;) {
    const int m = owner[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)];
    if (m < 0) {
      cells.push_back({c, 1, FromGbk(rowCells[static_cast<std::size_t>(c)])});
      ++c;
      continue;
    }
    const GridRange& range = table.merges[static_cast<std::size_t>(m)];
    if (range.row == row && range.column == c)
      cells.push_back({c, range.columns, FromGbk(rowCells[static_cast<std::size_t>(c)])});
    c = range.column + range.columns;
  }
  return cells;
}

}  // namespace

// A table with no rows, or fewer cell rows than rowCount, paints nothing.
void PaintPrintTable(QPainter& painter, QPagedPaintDevice& device, const PrintTable& table) {
  if (table.rowCount <= 0 || static_cast<int>(table.cells.size()) < table.rowCount) return;
  // Scales sizes given in screen pixels to the device. At 1200 dpi, px is 12.5 device units.
  const double px = device.logicalDpiY() / 96.0;  // one pixel of a 96-dpi screen
  const QRectF page(0, 0, device.width(), device.height());

  const QString family = InterfaceFontFamily();
  QFont body(family);
  body.setPointSizeF(10);
  QFont header = body;
  header.setWeight(QFont::DemiBold);
  QFont title(family);
  // The title's height of 30 screen pixels, in points.
  title.setPointSizeF(PrintTable::kTitleFontHeight * 72.0 / 96.0);
  title.setWeight(QFont::Medium);
  QFont footer = body;
  footer.setPointSizeF(8);
  const QFontMetricsF bodyMetrics(body, &device), headerMetrics(header, &device);

  const std::vector<std::vector<int>> owner = MergeOwners(table);
  // Rows up to the end of the title-font range are title rows, and the header comes right after
  // them. A title range of rows 0 and 1 puts the header on row 2.
  const int titleRows = table.titleFont.rows > 0 ? table.titleFont.row + table.titleFont.rows : 0;
  const int headerRow = titleRows;
  if (headerRow >= table.rowCount) return;

  // Column widths: each column as wide as its widest text (a merged cell's
  // text shared among its columns), then all scaled to the page width.
  const double pad = 8 * px;
  // Every column is at least 12 pixels wide, even when it holds no text.
  std::vector<double> widths(PrintTable::kColumns, 12 * px);
  for (int r = headerRow; r < table.rowCount; ++r) {
    const QFontMetricsF& metrics = r == headerRow ? headerMetrics : bodyMetrics;
    for (const Cell& cell : RowCells(table, owner, r)) {
      // A merged cell spreads its padded text width evenly over its columns. For example, text 100
      // wide with 8-pixel padding over 2 columns asks 58 per column.
      const double each = (metrics.horizontalAdvance(cell.text) + 2 * pad) / cell.span;
      for (int c = cell.column; c < cell.column + cell.span; ++c)
        widths[static_cast<std::size_t>(c)] = std::max(widths[static_cast<std::size_t>(c)], each);
    }
  }
  double natural = 0;
  for (double w : widths) natural += w;
  std::vector<double> left(PrintTable::kColumns + 1, 0.0);
  for (int c = 0; c < PrintTable::kColumns; ++c)
    left[static_cast<std::size_t>(c) + 1] =
        left[static_cast<std::size_t>(c)] + widths[static_cast<std::size_t>(c)] * page.width() / natural;

  // Row height is the body line height plus 4.5 pixels above and below, rounded up.
  const double rowHeight = std::ceil(bodyMetrics.height() + 2 * 4.5 * px);
  const double titleHeight = std::ceil(QFontMetricsF(title, &device).height() * 2.2);
  const double footerHeight = std::ceil(bodyMetrics.height() * 2);
  // Data rows are the rows after the header. The title rows are not counted.
  const int dataRows = table.rowCount - headerRow - 1;
  // The first page loses the title's height. Each page holds at least one data row, even when the
  // page is too short.
  const int firstCapacity =
      std::max(1, static_cast<int>((page.height() - footerHeight - titleHeight - rowHeight) / rowHeight));
  const int laterCapacity =
      std::max(1, static_cast<int>((page.height() - footerHeight - rowHeight) / rowHeight));
  // Pages after the first take the remaining rows, rounded up. For example, 100 rows with 40 on
  // the first page and 45 on later pages give 1 + ⌈60 / 45⌉ = 3 pages.
  const int pageCount =
      1 + (dataRows > firstCapacity ? (dataRows - firstCapacity + laterCapacity - 1) / laterCapacity : 0);

  QPen rule(palette::kPrintRule);
  rule.setWidthF(px);
  // Each cell is drawn with its fill, its border, then centred text in a box spanning its merged
  // columns.
  const auto drawRow = [&](int row, double y, bool isHeader, bool striped) {
    for (const Cell& cell : RowCells(table, owner, row)) {
      const QRectF box(left[static_cast<std::size_t>(cell.column)], y,
                       left[static_cast<std::size_t>(cell.column + cell.span)] -
                           left[static_cast<std::size_t>(cell.column)],
                       rowHeight);
      // The header is filled on every page. Data rows are striped on even distances from the
      // header row.
      if (isHeader || striped) painter.fillRect(box, isHeader ? palette::kHeaderFill : palette::kPrintStripe);
      painter.setPen(rule);
      painter.drawRect(box);
      painter.setFont(isHeader ? header : body);
      painter.setPen(isHeader ? kTeal : kInk);
      const QFontMetricsF& metrics = isHeader ? headerMetrics : bodyMetrics;
      // Text too wide for the box minus its padding is cut off with an ellipsis, not wrapped.
      const QString text = metrics.elidedText(cell.text, Qt::ElideRight, box.width() - 2 * pad);
      painter.drawText(box, Qt::AlignCenter, text);
    }
  };

  // next carries on across pages, so each data row is drawn exactly once.
  int next = headerRow + 1;
  for (int p = 0; p < pageCount; ++p) {
    // A new page is started before every page except the first, which the painter has already
    // begun.
    if (p > 0) device.newPage();
    double y = 0;
    // The title comes from cell [0][0] and appears only on the first page.
    if (p == 0 && titleRows > 0) {
      painter.setFont(title);
      painter.setPen(kInk);
      painter.drawText(QRectF(0, 0, page.width(), titleHeight), Qt::AlignCenter, FromGbk(table.cells[0][0]));
      y = titleHeight;
    }
    // The header row is repeated at the top of every page.
    drawRow(headerRow, y, true, false);
    y += rowHeight;
    const int capacity = p == 0 ? firstCapacity : laterCapacity;
    for (int k = 0; k < capacity && next < table.rowCount; ++k, ++next) {
      drawRow(next, y, false, (next - headerRow) % 2 == 0);
      y += rowHeight;
    }
    painter.setFont(footer);
    painter.setPen(kMuted);
    // The footer numbers each page as "current / total". For example, the second of three pages
    // shows "2 / 3".
    painter.drawText(QRectF(0, page.height() - footerHeight, page.width(), footerHeight),
                     Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("%1 / %2").arg(p + 1).arg(pageCount));
  }
}

// Paints the table into an in-memory PDF and returns its bytes. An empty result means failure.
QByteArray PrintTablePdf(const PrintTable& table, const QPageLayout& layout) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  {
    // The writer lives in its own scope, so it is destroyed before the buffer is closed and the
    // bytes are folded.
    QPdfWriter writer(&buffer);
    // An invalid layout falls back to the default A4 portrait page.
    writer.setPageLayout(layout.isValid() ? layout : DefaultPageLayout());
    const QString product = Builtin(TextRole::ProductTitle);
    writer.setTitle(product);
    writer.setCreator(product);
    QPainter painter;
    // If painting cannot begin or end, an empty result is returned. Callers treat that as a
    // failure.
    if (!painter.begin(&writer)) return {};
    PaintPrintTable(painter, writer, table);
    if (!painter.end()) return {};
  }
  buffer.close();
  // Rewrites the text layer so copied text gives ideographs rather than radicals.
  return FoldRadicalsInTextLayer(std::move(bytes));
}

ListPrinter::ListPrinter(QObject* parent) : QObject(parent) {}

PrintOutcome ListPrinter::PrintList(QWidget* parent, QAbstractButton* button, const ReportList& list,
                                    PrintKind kind) {
  // QPointer becomes null if the button is destroyed, so a deleted button is never touched.
  const QPointer<QAbstractButton> pressed(button);
  if (pressed) {
    pressed->setEnabled(false);
    pressed->setText(Builtin(TextRole::PrintBusyCaption));
  }
  // While the table is filled, the button shows a busy caption. It then gets the caption matching
  // the kind of print.
  table_ = FillPrintTable(list);
  if (pressed)
    pressed->setText(
        Builtin(kind == PrintKind::Print ? TextRole::PrintCaption : TextRole::PrintPreviewCaption));
  return Finish(parent, pressed, kind);
}

// Unlike PrintList, this keeps the button's caption and only disables it. The table is copied into
// table_.
PrintOutcome ListPrinter::PrintTableOf(QWidget* parent, QAbstractButton* button, const PrintTable& table,
                                       PrintKind kind) {
  const QPointer<QAbstractButton> pressed(button);
  if (pressed) pressed->setEnabled(false);
  table_ = table;
  return Finish(parent, pressed, kind);
}

// The button is re-enabled whatever the outcome. Only Failed shows an error, and only Done emits
// printed.
PrintOutcome ListPrinter::Finish(QWidget* parent, QAbstractButton* button, PrintKind kind) {
  const QPointer<QAbstractButton> pressed(button);
  const PrintOutcome outcome = Run(parent, kind);
  if (pressed) pressed->setEnabled(true);
  if (outcome == PrintOutcome::Failed) ReportFailure(parent);
  if (outcome == PrintOutcome::Done) emit printed(kind);
  return outcome;
}

PrintOutcome ListPrinter::Run(QWidget* parent, PrintKind kind) {
  // When an output file is set, the table goes straight to that PDF, with no dialogs.
  if (!outputFile_.isEmpty())
    return WritePdf(outputFile_, DefaultPageLayout()) ? PrintOutcome::Done : PrintOutcome::Failed;

  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(DefaultPageLayout());
  printer.setDocName(Builtin(TextRole::ProductTitle));
  if (kind == PrintKind::Preview) {
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(Builtin(TextRole::PrintPreviewCaption));
    // The preview paints its own copy: the table may be refilled meanwhile.
    const PrintTable table = table_;
    // The lambda captures the local copy by reference. This is fine because the dialog's exec
    // returns before table goes out of scope.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&table](QPrinter* target) {
      QPainter painter;
      if (painter.begin(target)) PaintPrintTable(painter, *target, table);
    });
    dialog.resize(900, 760);
    dialog.exec();
    // A preview always counts as done, whether or not anything was printed from it.
    return PrintOutcome::Done;
  }

  QPrintDialog dialog(&printer, parent);
  // Closing the print dialog without accepting gives Cancelled: no error and no printed signal.
  if (dialog.exec() != QDialog::Accepted) return PrintOutcome::Cancelled;
  // PDF output goes through WritePdf. The file then gets the folded text layer and is written in
  // one step, with the page layout chosen in the dialog.
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    // A file is written whole or not at all.
    const QString path = printer.outputFileName();
    if (path.isEmpty()) return PrintOutcome::Failed;
    return WritePdf(path, printer.pageLayout()) ? PrintOutcome::Done : PrintOutcome::Failed;
  }
  QPainter painter;
  // If the painter cannot start on the printer, the result is Failed.
  if (!painter.begin(&printer)) return PrintOutcome::Failed;
  PaintPrintTable(painter, printer, table_);
  return painter.end() ? PrintOutcome::Done : PrintOutcome::Failed;
}

// Writes the stored table as a PDF with the given layout. An empty PDF or a failed write returns
// false.
bool ListPrinter::WritePdf(const QString& path, const QPageLayout& layout) const {
  const QByteArray pdf = PrintTablePdf(table_, layout);
  if (pdf.isEmpty()) return false;
  return WriteFileAtomically(std::filesystem::path(QFile::encodeName(path).toStdString()),
                             std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
}

void ListPrinter::ReportFailure(QWidget* parent) const {
  // With no message service, failures are returned silently.
  if (!messages_) return;
  // The error takes its title from the parent's window. Without a parent, it uses the product
  // title.
  const QString title = parent ? parent->window()->windowTitle() : Builtin(TextRole::ProductTitle);
  messages_->Error(parent, title, Builtin(TextRole::PrintFailed));
}

}  // namespace qorvel
