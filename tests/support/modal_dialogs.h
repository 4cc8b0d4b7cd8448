// Closes every dialog that a click opens, a few milliseconds after it shows,
// and remembers the last one, so a test can check what opened without
// waiting in the dialog's own event loop.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTimer>
#include <functional>

namespace qorvel::testing {

class DialogCloser {
 public:
  struct Seen {
    QString objectName;
    QString title;
    bool modal = false;
  };

  // `onOpen` runs on each dialog before it is closed.
  explicit DialogCloser(std::function<void(QDialog*)> onOpen = {}) : onOpen_(std::move(onOpen)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(top);
        if (!dialog || !dialog->isVisible()) continue;
        seen_ = {dialog->objectName(), dialog->windowTitle(), dialog->isModal()};
        if (onOpen_) onOpen_(dialog);
        dialog->reject();
      }
    });
    timer_.start();
  }

  const Seen& Last() const { return seen_; }

 private:
  QTimer timer_;
  Seen seen_;
  std::function<void(QDialog*)> onOpen_;
};

}  // namespace qorvel::testing
