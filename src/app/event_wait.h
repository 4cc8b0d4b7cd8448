// Waiting on the interface thread while its events keep running, for the
// program's scripted modes (screenshot tour, tutorial demonstrations).
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <functional>

namespace qorvel {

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

}  // namespace qorvel
