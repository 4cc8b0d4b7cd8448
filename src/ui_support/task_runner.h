// Long work off the interface thread: one runner per kind of work a window
// does (a generation, a search, a draw, a lookup). The work runs on the
// thread pool with a stop token and a progress sink; its results, its
// progress and its notes arrive on the interface thread, in the order the
// work produced them. Starting again drops the running task: its stop is
// requested and nothing it produces is delivered any more.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>
#include <vector>

#include "generation/generation_progress.h"

class QProgressBar;

namespace qorvel {

namespace task_detail {
struct RunState;
}

// What the work reports while it runs. Positions are shown in order and a
// position never goes back within one maximum; intermediate positions may be
// left out when they come faster than a bar can show them.
class TaskProgress final : public GenerationProgress {
 public:
  explicit TaskProgress(std::shared_ptr<task_detail::RunState> run) : run_(std::move(run)) {}
  void SetMaximum(int maximum) override;
  void SetPosition(int position) override;
  void SetShown(bool) override {}
  // Runs `note` on the interface thread, after what was reported before it,
  // unless the task has been dropped by then.
  void Notify(std::function<void()> note);

 private:
  std::shared_ptr<task_detail::RunState> run_;
};

// The results of a task that yields several, one after another.
template <typename R>
class TaskSteps {
 public:
  explicit TaskSteps(QPromise<R>& promise) : promise_(promise) {}
  void Add(R step) { promise_.addResult(std::move(step)); }

 private:
  QPromise<R>& promise_;
};

class TaskRunner final : public QObject {
  Q_OBJECT

 public:
  // Called on the interface thread with the position and its maximum.
  using ProgressHandler = std::function<void(int position, int maximum)>;

  explicit TaskRunner(QObject* parent = nullptr);
  // Drops the running task without waiting for it: its stop is requested and
  // nothing it produces is delivered. The work holds copies of its inputs.
  ~TaskRunner() override;
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;

  // `work(std::stop_token, TaskProgress&)` returns the result, which reaches
  // `onResult(R)` on the interface thread, after IsRunning() has turned false.
  template <typename Work, typename OnResult>
  void Start(Work work, OnResult onResult, ProgressHandler onProgress = {});

  // `work(std::stop_token, TaskProgress&, TaskSteps<R>&)` adds its results
  // one by one; each reaches `onStep(R)` as soon as it is added, and
  // `onFinished()` follows the last.
  template <typename R, typename Work, typename OnStep>
  void StartSteps(Work work, OnStep onStep, std::function<void()> onFinished = {},
                  ProgressHandler onProgress = {});

  // A task has been started and its outcome is not delivered yet.
  bool IsRunning() const { return watcher_ != nullptr; }
  // Asks the running task to stop early; what it returns is still delivered.
  void RequestStop();
  // Drops the running task, as a restart does, without waiting.
  void Cancel();
  // Drops the running task and waits up to `bound` for every task this
  // runner started to end. True when they all ended in time.
  bool CancelAndWait(std::chrono::milliseconds bound);

  // A handler that shows the progress on a bar.
  static ProgressHandler ShowOn(QProgressBar* bar);

 private:
  std::shared_ptr<task_detail::RunState> Begin(QFutureWatcherBase* watcher, ProgressHandler onProgress);
  // The delivered task's watcher goes; true when `watcher` was the current one.
  bool Finish(QFutureWatcherBase* watcher);
  static void Ended(const std::shared_ptr<task_detail::RunState>& run);
  static std::stop_token TokenOf(const std::shared_ptr<task_detail::RunState>& run);

  QFutureWatcherBase* watcher_ = nullptr;
  std::shared_ptr<task_detail::RunState> run_;
  std::vector<std::shared_ptr<task_detail::RunState>> started_;
};

template <typename Work, typename OnResult>
void TaskRunner::Start(Work work, OnResult onResult, ProgressHandler onProgress) {
  using R = std::decay_t<std::invoke_result_t<Work&, std::stop_token, TaskProgress&>>;
  auto* watcher = new QFutureWatcher<R>(this);
  std::shared_ptr<task_detail::RunState> run = Begin(watcher, std::move(onProgress));
  connect(watcher, &QFutureWatcherBase::finished, this,
          [this, watcher, onResult = std::move(onResult)]() mutable {
            std::optional<R> result;
            if (watcher->future().resultCount() > 0) result.emplace(watcher->future().takeResult());
            if (Finish(watcher) && result) onResult(std::move(*result));
          });
  watcher->setFuture(QtConcurrent::run([run, work = std::move(work)](QPromise<R>& promise) mutable {
    TaskProgress progress(run);
    struct OnExit {
      std::shared_ptr<task_detail::RunState>& run;
      ~OnExit() { Ended(run); }
    } onExit{run};
    promise.addResult(work(TokenOf(run), progress));
  }));
}

template <typename R, typename Work, typename OnStep>
void TaskRunner::StartSteps(Work work, OnStep onStep, std::function<void()> onFinished,
                            ProgressHandler onProgress) {
  auto* watcher = new QFutureWatcher<R>(this);
  std::shared_ptr<task_detail::RunState> run = Begin(watcher, std::move(onProgress));
  auto delivered = std::make_shared<int>(0);
  connect(watcher, &QFutureWatcherBase::resultsReadyAt, this,
          [this, watcher, delivered, onStep = std::move(onStep)](int, int end) mutable {
            // Each result once, in order, and none after a drop.
            while (*delivered < end && watcher == watcher_)
              onStep(watcher->future().resultAt((*delivered)++));
          });
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, onFinished = std::move(onFinished)] {
    if (Finish(watcher) && onFinished) onFinished();
  });
  watcher->setFuture(QtConcurrent::run([run, work = std::move(work)](QPromise<R>& promise) mutable {
    TaskProgress progress(run);
    TaskSteps<R> steps(promise);
    struct OnExit {
      std::shared_ptr<task_detail::RunState>& run;
      ~OnExit() { Ended(run); }
    } onExit{run};
    work(TokenOf(run), progress, steps);
  }));
}

}  // namespace qorvel
