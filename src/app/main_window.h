// The main window.
#pragma once

#include <QMainWindow>

class QWebEngineView;

namespace qorvel {

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);

 private:
  QWebEngineView* homeView_ = nullptr;
};

}  // namespace qorvel
