// The rich text box of the reports: the evaluation report, the readings,
// the birth chart and the reports of the name lists. It shows the core's
// coloured lines in the report face (宋体 9 pt, or its serif CJK
// counterpart), each line in the colour the core gives it.
#pragma once

#include <QStringList>
#include <QTextEdit>
#include <vector>

#include "base/colored_line.h"

namespace qorvel {

class ReportView : public QTextEdit {
  Q_OBJECT

 public:
  explicit ReportView(QWidget* parent = nullptr);

  // Replaces the content with `lines`.
  void ShowLines(const std::vector<ColoredLine>& lines);
  // Appends one line at the end, followed by a line break; an empty text is
  // an empty line.
  void AppendLine(const ColoredLine& line);
  // The lines shown, as plain text (the last, empty one after the final
  // line break left out).
  QStringList Lines() const;

  // The face and size every line is written in.
  static QFont ReportFont();
};

}  // namespace qorvel
