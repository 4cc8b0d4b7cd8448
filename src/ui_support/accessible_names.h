// Names for screen readers: every control a person can reach gets the label
// a person reads beside it. Controls that already have a name (their text,
// an explicit accessible name, a label whose buddy they are) keep it; the
// others take, in this order, the label beside them in their layout (the
// label column of a form, the cell to the left in a grid, the label before
// them in a row or above them in a column), their placeholder text, their
// tool tip.
#pragma once

#include <QString>

class QWidget;

namespace qorvel {

// Names the unnamed controls under `root` (root included).
void AssignAccessibleNames(QWidget* root);

// The name a screen reader announces for `widget` (empty when none).
QString AccessibleNameOf(QWidget* widget);

// True for widgets a person operates (buttons, edits, lists, sliders...):
// those that take the keyboard focus, shown or not.
bool IsControl(const QWidget* widget);

}  // namespace qorvel
