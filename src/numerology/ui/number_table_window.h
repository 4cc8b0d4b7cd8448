// "81数理表": the 81 numbers of name numerology in a list, with the texts of
// the selected number spelled out below it.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QTreeWidget;

namespace qorvel {

class NumberTableWindow : public QDialog {
  Q_OBJECT

 public:
  explicit NumberTableWindow(QWidget* parent = nullptr);

 private:
  void ShowSelectedRow();

  QTreeWidget* list_ = nullptr;
  QPlainTextEdit* details_ = nullptr;
};

}  // namespace qorvel
