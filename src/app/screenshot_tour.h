// The screenshot tour: starts the program with example data, opens every
// window and page and saves a PNG of each into a folder.
#pragma once

#include <QString>

#include "app/app_context.h"

namespace qorvel {

// Returns the process exit code (0 when every picture was written).
int RunScreenshotTour(AppSetup setup, const QString& folder);

// The start-up figures: starts the program as usual (answering No to every
// question), and prints the process age when the window was first exposed,
// the longest gap of a 5 ms timer on the interface thread until the start-up
// has finished, and the resident memory then.
int RunStartupProbe(AppSetup setup);

}  // namespace qorvel
