// The screenshot tour: starts the program's main window with example data,
// opens every window and page and saves a PNG of each into a folder.
#pragma once

#include <QString>

#include "app/app_context.h"

namespace qorvel {

// Returns the process exit code (0 when every picture was written).
int RunScreenshotTour(AppSetup setup, const QString& folder);

}  // namespace qorvel
