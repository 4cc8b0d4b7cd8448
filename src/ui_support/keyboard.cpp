#include "ui_support/keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

namespace qorvel {

namespace {

bool IsEnter(const QKeyEvent* key) {
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

// Buttons Enter should press: not check boxes or radio buttons (Enter there
// belongs to the window's default button).
bool EnterPresses(QAbstractButton* button) {
  if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) return false;
  if (!button->isEnabled() || !button->isVisible()) return false;
  if (auto* push = qobject_cast<QPushButton*>(button)) {
    // QDialog already presses its focused auto-default button on Enter.
    if (qobject_cast<QDialog*>(push->window()) && push->autoDefault()) return false;
  }
  return true;
}

class KeyboardRules final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Act once, where the key is first delivered.
    if (widget != QApplication::focusWidget() &&
        !(QApplication::focusWidget() == nullptr && widget->isWindow())) {
      return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsEnter(key)) {
      auto* button = qobject_cast<QAbstractButton*>(widget);
      if (button != nullptr && EnterPresses(button)) {
        button->animateClick();
        return true;
      }
      return false;
    }
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
      QWidget* window = widget->window();
      if (!EscapeClosesWindow(window)) return false;
      if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->reject();
      } else {
        window->close();
      }
      return true;
    }
    return false;
  }
};

}  // namespace

bool EscapeClosesWindow(const QWidget* window) {
  if (window == nullptr || !window->isWindow() || !window->isVisible()) return false;
  const Qt::WindowType type = window->windowType();
  if (type != Qt::Window && type != Qt::Dialog) return false;  // pop-ups, tool tips, the desktop
  if (qobject_cast<const QDialog*>(window) != nullptr) return true;
  return window->parentWidget() != nullptr;  // a top-level without a parent is a main window
}

void InstallKeyboardRules(QApplication& app) { app.installEventFilter(new KeyboardRules(&app)); }

}  // namespace qorvel
