// The naming tab's responsiveness: the time from a click on "生成姓名" to the
// filled grid over a pool of 20,000 two-character names, and the longest
// stall of the interface thread meanwhile, seen by a 5 ms timer (counter
// max_stall_ms). Runs offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "base/bar_list.h"
#include "base/gbk_text.h"
#include "generation/ui/naming_page.h"
#include "stall_probe.h"
#include "synthetic_pool.h"
#include "ui_support/message_service.h"

namespace {

class NoMessages final : public qorvel::MessageService {
 public:
  void Information(QWidget*, const QString&, const QString&) override {}
  void Warning(QWidget*, const QString&, const QString& text) override { qWarning("%s", qPrintable(text)); }
  void Error(QWidget*, const QString&, const QString& text) override { qWarning("%s", qPrintable(text)); }
  bool Question(QWidget*, const QString&, const QString&) override { return true; }
};

// state.range(0): 0 the classic mode (stops at the generation limit); 1 the
// high-score mode (every candidate scored until the limit is reached); 2 a
// fixed character no name holds, so the whole pool is walked.
void BM_ClickToFilledGrid(benchmark::State& state) {
  QTemporaryDir run;
  NoMessages messages;
  qorvel::AppSetup setup;
  setup.runDirectory = run.path().toStdString();
  setup.opacitySupported = false;
  qorvel::AppContext context(std::move(setup), messages);
  qorvel::NamePools pools;
  for (auto kind : {qorvel::PoolKind::BoyOneChar, qorvel::PoolKind::GirlOneChar, qorvel::PoolKind::BoyTwoChar,
                    qorvel::PoolKind::GirlTwoChar})
    pools.Get(kind) = qorvel::bench::MakeSyntheticPool();
  context.Pools().Publish(pools);
  context.Cloud().PublishGenerateEnabled(true);
  qorvel::NamingPage page(context.Profile(), context.Pools(), context.Liked(), context.Cloud(),
                          context.LastGeneration(), context.Messages());
  page.resize(960, 560);
  page.show();
  page.findChild<QLineEdit*>(QStringLiteral("namingSurnameEdit"))->setText(QStringLiteral("李"));
  page.findChild<QRadioButton*>(QStringLiteral("threeCharsRadio"))->setChecked(true);
  if (state.range(0) == 1) {
    page.SetMode(qorvel::GenerationMode::HighScore);
  } else if (state.range(0) == 2) {
    page.findChild<QCheckBox*>(QStringLiteral("fixedCharCheck"))->setChecked(true);
    page.findChild<QLineEdit*>(QStringLiteral("fixedCharEdit"))->setText(QStringLiteral("龘"));
  }
  auto* button = page.findChild<QPushButton*>(QStringLiteral("generateButton"));

  qorvel::bench::StallProbe probe;
  probe.Start();
  std::size_t names = 0;
  for (auto _ : state) {
    QEventLoop loop;
    bool done = false;
    const auto finished = QObject::connect(&page, &qorvel::NamingPage::generationFinished, &loop, [&] {
      done = true;
      loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    QElapsedTimer took;
    probe.Restart();
    took.start();
    button->click();
    if (!done) loop.exec();
    state.SetIterationTime(took.nsecsElapsed() / 1e9);
    QObject::disconnect(finished);
    if (!done) {
      state.SkipWithError("no filled grid");
      break;
    }
    names = context.LastGeneration().Current().names.size();
  }
  probe.Stop();
  probe.Report(state);
  state.counters["names"] = static_cast<double>(names);
}
BENCHMARK(BM_ClickToFilledGrid)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

QORVEL_WINDOW_BENCHMARK_MAIN()
