// The thin progress bar every page shows while its background work runs.
#pragma once

#include <QString>

class QProgressBar;
class QWidget;

namespace qorvel {

// A slim coral bar on the line colour, hidden until work starts; its place
// in the layout stays while it is hidden, so nothing jumps.
QProgressBar* MakeWorkProgressBar(QWidget* parent, const QString& objectName);

}  // namespace qorvel
