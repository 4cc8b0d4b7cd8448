// The tools page "趣味工具": one tile per tool, each opening its window
// modally (the five-element lookup, the 81-number table, the birth chart).
// The dream window needs the program's context, so its tile asks the main
// window to open it.
#pragma once

#include <QFrame>

class QToolButton;

namespace qorvel {

class ToolsPage : public QFrame {
  Q_OBJECT

 public:
  explicit ToolsPage(QWidget* parent = nullptr);

  void OpenElementLookup();
  void OpenNumberTable();
  void OpenBirthChart();
  void RequestDream() { emit dreamRequested(); }

 signals:
  void dreamRequested();
};

}  // namespace qorvel
