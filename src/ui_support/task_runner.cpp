#include "ui_support/task_runner.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProgressBar>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace qorvel {

namespace task_detail {

struct RunState {
  std::stop_source stop;

  // Set by the worker when the work has returned.
  std::mutex mutex;
  std::condition_variable endedChanged;
  bool ended = false;

  // The work's side of the progress: the maximum, and when a position was
  // last sent to the interface.
  std::mutex progressMutex;
  int maximum = 0;
  int lastPosition = -1;
  std::chrono::steady_clock::time_point lastSent;

  // Interface thread only.
  bool over = false;  // dropped, or its outcome delivered
  TaskRunner::ProgressHandler onProgress;
};

}  // namespace task_detail

using task_detail::RunState;

namespace {

// A bar cannot show more positions than this in a second; the ones between
// are left out, the last of a maximum never.
constexpr auto kProgressInterval = std::chrono::milliseconds(40);

// Queued behind everything already posted to the interface thread.
void PostToInterface(std::function<void()> call) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

void PostProgress(const std::shared_ptr<RunState>& run, int position, int maximum) {
  PostToInterface([run, position, maximum] {
    if (!run->over && run->onProgress) run->onProgress(position, maximum);
  });
}

}  // namespace

void TaskProgress::SetMaximum(int maximum) {
  const std::lock_guard lock(run_->progressMutex);
  run_->maximum = std::max(maximum, 0);
  run_->lastPosition = 0;
  PostProgress(run_, 0, run_->maximum);
}

void TaskProgress::SetPosition(int position) {
  const std::lock_guard lock(run_->progressMutex);
  position = std::clamp(position, 0, run_->maximum);
  if (position == run_->lastPosition) return;
  const auto now = std::chrono::steady_clock::now();
  if (position != run_->maximum && run_->lastPosition > 0 && now - run_->lastSent < kProgressInterval) return;
  run_->lastPosition = position;
  run_->lastSent = now;
  PostProgress(run_, position, run_->maximum);
}

void TaskProgress::Notify(std::function<void()> note) {
  PostToInterface([run = run_, note = std::move(note)] {
    if (!run->over) note();
  });
}

TaskRunner::TaskRunner(QObject* parent) : QObject(parent) {}

TaskRunner::~TaskRunner() {
  Cancel();
  for (const auto& run : started_) run->stop.request_stop();
}

std::shared_ptr<RunState> TaskRunner::Begin(QFutureWatcherBase* watcher, ProgressHandler onProgress) {
  Cancel();
  std::erase_if(started_, [](const std::shared_ptr<RunState>& run) {
    const std::lock_guard lock(run->mutex);
    return run->ended;
  });
  run_ = std::make_shared<RunState>();
  run_->onProgress = std::move(onProgress);
  started_.push_back(run_);
  watcher_ = watcher;
  return run_;
}

bool TaskRunner::Finish(QFutureWatcherBase* watcher) {
  if (watcher != watcher_) return false;
  watcher_->deleteLater();
  watcher_ = nullptr;
  run_->over = true;
  run_.reset();
  return true;
}

void TaskRunner::Ended(const std::shared_ptr<RunState>& run) {
  {
    const std::lock_guard lock(run->mutex);
    run->ended = true;
  }
  run->endedChanged.notify_all();
}

std::stop_token TaskRunner::TokenOf(const std::shared_ptr<RunState>& run) { return run->stop.get_token(); }

void TaskRunner::RequestStop() {
  if (run_) run_->stop.request_stop();
}

void TaskRunner::Cancel() {
  if (!watcher_) return;
  run_->stop.request_stop();
  run_->over = true;
  run_.reset();
  // The work keeps its own promise; the watcher can go at once.
  watcher_->disconnect(this);
  watcher_->deleteLater();
  watcher_ = nullptr;
}

bool TaskRunner::CancelAndWait(std::chrono::milliseconds bound) {
  Cancel();
  const auto deadline = std::chrono::steady_clock::now() + bound;
  bool allEnded = true;
  for (const auto& run : started_) {
    run->stop.request_stop();
    std::unique_lock lock(run->mutex);
    if (!run->endedChanged.wait_until(lock, deadline, [&run] { return run->ended; })) allEnded = false;
  }
  if (allEnded) started_.clear();
  return allEnded;
}

TaskRunner::ProgressHandler TaskRunner::ShowOn(QProgressBar* bar) {
  return [bar = QPointer<QProgressBar>(bar)](int position, int maximum) {
    if (!bar) return;
    bar->setRange(0, maximum);
    bar->setValue(position);
  };
}

}  // namespace qorvel
