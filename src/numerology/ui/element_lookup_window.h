// "汉字五行": the five-element phase of a typed character, shown as it is
// typed, with a short explanation of the five phases.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace qorvel {

class ElementLookupWindow : public QDialog {
  Q_OBJECT

 public:
  explicit ElementLookupWindow(QWidget* parent = nullptr);

 private:
  void ShowPhase(const QString& text);

  QLineEdit* character_ = nullptr;
  QLabel* phase_ = nullptr;
};

}  // namespace qorvel
