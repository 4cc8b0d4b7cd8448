// The tools page "趣味工具": one tile per tool, each opening its window
// modally (the five-element lookup, the 81-number table, the birth chart;
// dream interpretation comes later and stays disabled until then).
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
};

}  // namespace qorvel
