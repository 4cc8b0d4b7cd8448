// Driving the windows as a person does, for the tests and for the scripted
// tours (qorvel-scripted): find a widget by its objectName among the visible
// windows, click it, type into it, choose an item, and wait while the events
// keep running.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

namespace qorvel::testing {

// Runs events until `done` holds or `milliseconds` pass; false on time-out.
inline bool WaitUntil(const std::function<bool()>& done, int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > milliseconds) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Runs events for `milliseconds` (a page paints, an animation ends).
inline void Settle(int milliseconds) {
  WaitUntil([] { return false; }, milliseconds);
}

// The visible windows, the modal one in front first.
inline QList<QWidget*> VisibleWindows() {
  QList<QWidget*> windows;
  if (QWidget* modal = QApplication::activeModalWidget()) windows.append(modal);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !windows.contains(w)) windows.append(w);
  return windows;
}

// The widget named `name`: a visible window itself or a visible child of
// one, the modal window searched first. Nothing when none is on screen.
inline QWidget* FindWidget(const QString& name) {
  for (QWidget* w : VisibleWindows()) {
    if (w->objectName() == name) return w;
    if (auto* child = w->findChild<QWidget*>(name); child && child->isVisible()) return child;
  }
  return nullptr;
}

template <typename T>
T* Find(const QString& name) {
  return qobject_cast<T*>(FindWidget(name));
}

// The first visible button with exactly this caption (for dialogs whose
// buttons have no names of their own).
inline QAbstractButton* FindButtonByText(const QString& text) {
  for (QWidget* w : VisibleWindows())
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
      if (b->isVisible() && b->text() == text) return b;
  return nullptr;
}

// Clicks the named button; false when it is not on screen or disabled.
inline bool Click(const QString& name) {
  auto* button = Find<QAbstractButton>(name);
  if (button == nullptr || !button->isEnabled()) return false;
  button->click();
  return true;
}

// Empties the named edit box and types `text` into it through its own
// signals; false when it is not on screen.
inline bool Type(const QString& name, const QString& text) {
  auto* edit = Find<QLineEdit>(name);
  if (edit == nullptr) return false;
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
  edit->insert(text);
  return true;
}

// Chooses the item with this text in the named list box; false when either
// is missing.
inline bool Choose(const QString& name, const QString& item) {
  auto* combo = Find<QComboBox>(name);
  if (combo == nullptr || combo->findText(item) < 0) return false;
  combo->setCurrentText(item);
  return true;
}

}  // namespace qorvel::testing
