/*
 * A read-only QTextEdit that shows the core's coloured lines as one paragraph each. Every line's
 * text is converted from GBK and written in the report font, in the line's own r,g,b colour.
 * ShowLines clears the view, appends through AppendLine and returns the cursor to the start. Lines
 * reads the plain text back.
 */
#include "ui_support/report_view.h"

#include <QTextCursor>
#include <QTextDocument>

#include "ui_support/fonts.h"
#include "ui_support/gbk_qt.h"

namespace qorvel {
namespace {

// The point size of the report font. It is used for the widget, for the document's default font
// and for every inserted run.
constexpr double kReportPoints = 9.0;

}  // namespace

ReportView::ReportView(QWidget* parent) : QTextEdit(parent) {
  setReadOnly(true);
  setAcceptRichText(false);
  setUndoRedoEnabled(false);
  // The same font goes on the widget, becomes the document default and is set again on each run in
  // AppendLine.
  setFont(ReportFont());
  document()->setDefaultFont(ReportFont());
  document()->setDocumentMargin(10);
  // Text stays selectable by mouse and keyboard while editing remains off.
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

QFont ReportView::ReportFont() {
  QFont font;
  const QString family = SerifFontFamily();
  // An empty family from SerifFontFamily leaves QFont's default family in place.
  if (!family.isEmpty()) font.setFamily(family);
  font.setPointSizeF(kReportPoints);
  font.setBold(false);
  font.setItalic(false);
  return font;
}

void ReportView::ShowLines(const std::vector<ColoredLine>& lines) {
  clear();
  for (const ColoredLine& line : lines) AppendLine(line);
  // Leaves the view at the first line instead of the last one appended.
  moveCursor(QTextCursor::Start);
}

void ReportView::AppendLine(const ColoredLine& line) {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  QTextCharFormat format;
  format.setFont(ReportFont());
  format.setForeground(QColor(line.color.r, line.color.g, line.color.b));
  cursor.insertText(FromGbk(line.text), format);
  // Every line ends with a new block, so the document always ends with an empty paragraph, which
  // Lines leaves out.
  cursor.insertBlock(QTextBlockFormat(), format);
}

QStringList ReportView::Lines() const {
  QStringList lines = toPlainText().split(u'\n');
  // Lines A and B give "A\nB\n", which splits into A, B and "", and the empty tail is dropped. An
  // empty view gives [""], which becomes an empty list. Lines A and "" give A, "", "", and only
  // the last "" is dropped.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace qorvel
