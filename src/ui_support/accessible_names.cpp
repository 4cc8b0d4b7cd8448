/*
 * Gives controls without a name an accessible name taken from visible text near them.
 * AssignAccessibleNames walks `root` and all its descendants. It skips widgets that are not
 * controls, that already have a name, or that belong to a combo box or web view. For the rest it
 * tries, in turn, LabelBeside, a line edit's placeholder, the tool tip and a parent group box's
 * title. LabelBeside finds the layout that holds the control and reads a form label, a grid cell
 * to the left or an earlier widget in a row. Clean cuts any text it finds down to a short name.
 */
#include "ui_support/accessible_names.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace qorvel {

namespace {

// "&" mnemonic marks are dropped, only the first line is kept, and trailing full-width or ASCII
// colons go: "&Surname:\nhint" becomes "Surname".
QString Clean(QString text) {
  text.remove(QLatin1Char('&'));
  text = text.section(QLatin1Char('\n'), 0, 0).trimmed();
  while (text.endsWith(QChar(0xFF1A)) || text.endsWith(QLatin1Char(':'))) text.chop(1);  // "：" ":"
  return text.trimmed();
}

QString LabelText(QWidget* w) {
  auto* label = qobject_cast<QLabel*>(w);
  // Rich-text labels are skipped because their text holds markup.
  if (label == nullptr || label->text().trimmed().isEmpty() || label->textFormat() == Qt::RichText) return {};
  return Clean(label->text());
}

// The layout that holds `w` directly, searched from its parent's layout.
QLayout* HoldingLayout(QLayout* layout, QWidget* w) {
  // The search goes depth first through nested layouts.
  if (layout == nullptr) return nullptr;
  if (layout->indexOf(w) >= 0) return layout;
  for (int i = 0; i < layout->count(); ++i) {
    if (QLayout* inner = layout->itemAt(i)->layout()) {
      if (QLayout* found = HoldingLayout(inner, w)) return found;
    }
  }
  return nullptr;
}

QString LabelBeside(QWidget* w) {
  QWidget* parent = w->parentWidget();
  if (parent == nullptr) return {};
  QLayout* layout = HoldingLayout(parent->layout(), w);
  if (layout == nullptr) return {};
  const int index = layout->indexOf(w);
  if (auto* form = qobject_cast<QFormLayout*>(layout)) {
    // When the form has no label for the field, the search falls through to the checks below.
    if (QWidget* label = form->labelForField(w)) return LabelText(label);
    // A field in a row layout of a form: the form's label of that row.
  }
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // The search walks left along the same row and takes the first non-empty label: a control in
    // column 3 checks columns 2, 1 and 0.
    for (int c = column - 1; c >= 0; --c) {
      if (QLayoutItem* item = grid->itemAtPosition(row, c)) {
        if (const QString text = LabelText(item->widget()); !text.isEmpty()) return text;
      }
    }
    // A grid never falls back to the form lookup below.
    return {};
  }
  if (qobject_cast<QBoxLayout*>(layout) != nullptr) {
    // Spacers and nested layouts have no widget and are passed over.
    for (int i = index - 1; i >= 0; --i) {
      QWidget* before = layout->itemAt(i)->widget();
      if (before == nullptr) continue;
      if (const QString text = LabelText(before); !text.isEmpty()) return text;
      if (IsControl(before)) break;  // another control stands between
    }
  }
  // A row layout inside a form: the form's label of that row.
  if (auto* form = qobject_cast<QFormLayout*>(parent->layout())) {
    // In the panel form, the year combo has nothing before it in its row, so it takes the row
    // label "出生日期：", which Clean turns into "出生日期".
    if (QWidget* label = form->labelForField(layout)) return LabelText(label);
  }
  return {};
}

}  // namespace

bool IsControl(const QWidget* widget) {
  // Hidden widgets still count; windows and widgets that never take focus do not.
  if (widget == nullptr || widget->isWindow() || widget->focusPolicy() == Qt::NoFocus) return false;
  // Spin boxes and sliders are matched by class name.
  return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
         qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractScrollArea*>(widget) ||
         widget->inherits("QAbstractSpinBox") || widget->inherits("QAbstractSlider");
}

QString AccessibleNameOf(QWidget* widget) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
  // The name comes from Qt's accessibility layer, so a name Qt derives itself, such as a button's
  // text, counts as existing.
  return a != nullptr ? a->text(QAccessible::Name).trimmed() : QString();
}

void AssignAccessibleNames(QWidget* root) {
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    if (!IsControl(w) || !w->accessibleName().isEmpty()) continue;
    // Parts of a combo box or a web view are named by their owner.
    if (w->parentWidget() &&
        (qobject_cast<QComboBox*>(w->parentWidget()) || w->parentWidget()->inherits("QWebEngineView"))) {
      continue;
    }
    // Controls that Qt already names are left alone.
    if (!AccessibleNameOf(w).isEmpty()) continue;
    QString name = LabelBeside(w);
    if (name.isEmpty()) {
      if (auto* edit = qobject_cast<QLineEdit*>(w)) name = Clean(edit->placeholderText());
    }
    if (name.isEmpty()) name = Clean(w->toolTip());
    if (name.isEmpty()) {
      if (auto* box = qobject_cast<QGroupBox*>(w->parentWidget())) name = Clean(box->title());
    }
    if (!name.isEmpty()) w->setAccessibleName(name);
  }
}

}  // namespace qorvel
