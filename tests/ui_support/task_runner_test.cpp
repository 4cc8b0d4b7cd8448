// The task runner: a restart drops the older task, results and progress come
// in order on the interface thread, a cancel waits only as long as it is
// allowed to, and a runner that goes while its task runs delivers nothing.
#include "ui_support/task_runner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace qorvel;
using namespace std::chrono_literals;

namespace {

// Lets a test hold a work function at one point until it is released.
struct Gate {
  // Set by the test to let the parked work continue.
  std::atomic<bool> open{false};
  std::atomic<bool> reached{false};
  // Waits until opened, or until a stop is asked when `honourStop`.
  void Pass(const std::stop_token& stop, bool honourStop) {
    // Set before waiting, so the test can wait on `reached` to know the work is parked here.
    reached = true;
    while (!open && !(honourStop && stop.stop_requested())) std::this_thread::sleep_for(1ms);
  }
};

// The thread that owns the application object is the one running these test slots.
bool OnInterfaceThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

}  // namespace

class TaskRunnerTest : public QObject {
  Q_OBJECT

 private slots:
  // The first task parks at a gate that honours its stop token, so the restart must stop it and
  // only the second task's result may ever be delivered.
  void RestartDropsTheRunningTask() {
    TaskRunner runner;
    auto gate = std::make_shared<Gate>();
    auto firstStopped = std::make_shared<std::atomic<bool>>(false);
    std::vector<std::string> delivered;
    runner.Start(
        [gate, firstStopped](std::stop_token stop, TaskProgress&) {
          gate->Pass(stop, true);
          *firstStopped = stop.stop_requested();
          return std::string("first");
        },
        [&](std::string result) { delivered.push_back(result); });
    QTRY_VERIFY(gate->reached.load());
    runner.Start([](std::stop_token, TaskProgress&) { return std::string("second"); },
                 [&](std::string result) { delivered.push_back(result); });
    // Right after the restart the runner counts as running, even though the first task is still
    // parked.
    QVERIFY(runner.IsRunning());
    QTRY_COMPARE(delivered, std::vector<std::string>{"second"});
    QVERIFY(!runner.IsRunning());
    // The check on the first task's flag below relies on this call having waited for the dropped
    // first task to end as well.
    QVERIFY(runner.CancelAndWait(5s));
    QVERIFY(firstStopped->load());
    // The extra wait gives a late "first" result time to arrive, which must not happen.
    QTest::qWait(50);
    QCOMPARE(delivered, std::vector<std::string>{"second"});
  }

  void TheResultArrivesAfterTheRunEnds() {
    // A window that restarts from its result handler (a chained search) gets
    // a fresh run, not the finished one.
    TaskRunner runner;
    std::vector<int> delivered;
    // Starts as true, so the check below passes only if the handler itself saw the runner as not
    // running.
    bool runningInHandler = true;
    runner.Start([](std::stop_token, TaskProgress&) { return 1; },
                 [&](int result) {
                   runningInHandler = runner.IsRunning();
                   delivered.push_back(result);
                   // Starting from inside the handler must start a new run and deliver 2 after 1.
                   runner.Start([](std::stop_token, TaskProgress&) { return 2; },
                                [&](int again) { delivered.push_back(again); });
                 });
    QTRY_COMPARE(delivered, (std::vector<int>{1, 2}));
    QVERIFY(!runningInHandler);
  }

  void StepsProgressAndNotesArriveInOrderOnTheInterfaceThread() {
    // Each position is reported before the step of the same number is added,
    // and each note after it: so the interface must see them interleaved.
    TaskRunner runner;
    std::vector<int> steps;
    std::vector<int> positions;
    bool allOnInterface = true;
    bool inOrder = true;
    bool finished = false;
    // The arguments are the work, a handler per step, a handler for the end and a handler for
    // progress.
    runner.StartSteps<int>(
        [&steps, &inOrder](std::stop_token, TaskProgress& progress, TaskSteps<int>& out) {
          // The notes read `steps` and `inOrder` on the interface thread only.
          progress.SetMaximum(3);
          for (int i = 1; i <= 3; ++i) {
            progress.SetPosition(i);
            std::this_thread::sleep_for(50ms);  // longer than positions are held back
            out.Add(i);
            // For i = 2, this note must find steps {1, 2}, so step 2 reaches the interface before
            // the note does.
            progress.Notify([i, &steps, &inOrder] { inOrder = inOrder && steps.size() == std::size_t(i); });
          }
        },
        [&](int step) {
          allOnInterface = allOnInterface && OnInterfaceThread();
          inOrder = inOrder && !finished;
          steps.push_back(step);
        },
        [&] {
          allOnInterface = allOnInterface && OnInterfaceThread();
          finished = true;
        },
        [&](int position, int maximum) {
          allOnInterface = allOnInterface && OnInterfaceThread();
          QCOMPARE(maximum, 3);
          // The work never sets position 0, so a report of 0 is skipped and not counted.
          if (position == 0) return;
          // When position 2 arrives, steps holds only {1}: its size, 1, equals 2 - 1, so the
          // position came before its step.
          inOrder = inOrder && !finished && steps.size() == std::size_t(position - 1);
          positions.push_back(position);
        });
    QTRY_VERIFY(finished);
    QVERIFY(allOnInterface);
    QVERIFY(inOrder);
    QCOMPARE(steps, (std::vector<int>{1, 2, 3}));
    QCOMPARE(positions, (std::vector<int>{1, 2, 3}));
  }

  void ProgressIsShownOnABar() {
    TaskRunner runner;
    QProgressBar bar;
    bool done = false;
    runner.Start(
        [](std::stop_token, TaskProgress& progress) {
          progress.SetMaximum(40);
          progress.SetPosition(25);
          // Keeps the run alive for a while after the position is set.
          std::this_thread::sleep_for(30ms);
          return 0;
        },
        [&](int) { done = true; }, TaskRunner::ShowOn(&bar));
    QTRY_VERIFY(done);
    QCOMPARE(bar.maximum(), 40);
    QCOMPARE(bar.value(), 25);
  }

  // Work that honours its stop ends within a 5000 ms bound; work that ignores its token makes a
  // 150 ms cancel time out and return false.
  void CancelWaitsOnlyAsLongAsItMay_data() {
    QTest::addColumn<bool>("honoursStop");
    QTest::addColumn<int>("boundMs");
    QTest::addColumn<bool>("endsInTime");
    QTest::newRow("work that stops when asked") << true << 5000 << true;
    QTest::newRow("work that never looks at its token") << false << 150 << false;
  }
  void CancelWaitsOnlyAsLongAsItMay() {
    QFETCH(bool, honoursStop);
    QFETCH(int, boundMs);
    QFETCH(bool, endsInTime);
    auto gate = std::make_shared<Gate>();
    bool delivered = false;
    {
      TaskRunner runner;
      runner.Start(
          [gate, honoursStop](std::stop_token stop, TaskProgress& progress) {
            progress.SetMaximum(1);
            gate->Pass(stop, honoursStop);
            return 1;
          },
          [&](int) { delivered = true; });
      QTRY_VERIFY(gate->reached.load());
      QElapsedTimer clock;
      clock.start();
      QCOMPARE(runner.CancelAndWait(std::chrono::milliseconds(boundMs)), endsInTime);
      QVERIFY(clock.elapsed() < boundMs + 1000);
      // With the 150 ms row, at least 130 ms must pass, so a timed-out cancel really waited its
      // full bound.
      if (!endsInTime) QVERIFY(clock.elapsed() >= boundMs - 20);
      // After a timed-out cancel the runner reports not running, even though the work is still
      // parked.
      QVERIFY(!runner.IsRunning());
      // Opening the gate lets work that ignores its token end, so the second cancel succeeds.
      gate->open = true;
      QVERIFY(runner.CancelAndWait(5s));
      QTest::qWait(50);
    }
    // The work returned 1 once the gate opened, yet a cancelled task must deliver nothing.
    QVERIFY(!delivered);
  }

  // The work ignores its token, so it is still running when the runner is destroyed; it must see a
  // stop request, and its result, progress and note must all be dropped.
  void ARunnerThatGoesWhileItsTaskRunsDeliversNothing() {
    auto gate = std::make_shared<Gate>();
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    auto ended = std::make_shared<std::atomic<bool>>(false);
    bool delivered = false;
    int progressCalls = 0;
    {
      auto runner = std::make_unique<TaskRunner>();
      runner->Start(
          [gate, stopped, ended](std::stop_token stop, TaskProgress& progress) {
            gate->Pass(stop, false);
            *stopped = stop.stop_requested();
            progress.SetMaximum(2);
            progress.SetPosition(2);
            // Running this note would fail the test.
            progress.Notify([] { QFAIL("a note from a dropped task was run"); });
            *ended = true;
            return 7;
          },
          [&](int) { delivered = true; }, [&](int, int) { ++progressCalls; });
      QTRY_VERIFY(gate->reached.load());
    }
    gate->open = true;
    QTRY_VERIFY(ended->load());
    // Gives any queued result, progress or note time to reach the interface.
    QTest::qWait(50);
    QVERIFY(stopped->load());
    QVERIFY(!delivered);
    QCOMPARE(progressCalls, 0);
  }
};

int main(int argc, char** argv) {
  // The progress bar test needs a QApplication, and its thread is the interface thread that
  // OnInterfaceThread checks for.
  QApplication app(argc, argv);
  TaskRunnerTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "task_runner_test.moc"
