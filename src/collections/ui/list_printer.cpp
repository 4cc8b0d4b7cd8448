#include "collections/ui/list_printer.h"

#include <QAbstractButton>

namespace qorvel {

ListPrinter::ListPrinter(QObject* parent) : QObject(parent) {}

void ListPrinter::PrintList(QWidget* /*parent*/, QAbstractButton* button, const ReportList& list,
                            PrintKind kind) {
  if (button) button->setEnabled(false);
  table_ = FillPrintTable(list);
  if (button) button->setEnabled(true);
  emit printed(kind);
}

}  // namespace qorvel
