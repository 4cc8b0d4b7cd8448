// The tutorial demonstrations: the program doing one task step by step, at a
// pace a viewer can follow, with a caption strip under the main window and a
// title card, for screen recordings of the tutorial videos.
#pragma once

#include <QString>
#include <QStringList>

#include "app/app_context.h"

namespace qorvel {

// The topics a demonstration exists for, in the order of the video list.
QStringList TutorialDemoTopics();

// Where the demonstration draws: the main window at the top left, the
// caption strip below it. The recording takes this whole area.
QSize TutorialDemoArea();

// Runs the demonstration of `topic` and returns the exit code: 0 when it ran
// to its end, 1 when a step found no control to act on, 2 for an unknown
// topic, 3 when a window it needs is not in the program (yet). On standard
// output it prints "mark start MS" when the title card is up and "mark end
// MS" after the last step (MS: the wall clock in milliseconds since 1970),
// which tell the recorder what to keep. Without `recording` the pauses meant
// for a viewer are cut short.
int RunTutorialDemo(AppSetup setup, const QString& topic, bool recording);

}  // namespace qorvel
