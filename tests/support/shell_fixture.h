// A main window in a temporary run directory, with scripted messages, a
// fake publisher, a fixed date and short timed steps.
#pragma once

#include <QDate>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "app/app_context.h"
#include "app/main_window.h"
#include "base/builtin_texts.h"
#include "base/gbk_text.h"
#include "support/fake_web.h"
#include "support/scripted_messages.h"

namespace qorvel::testing {

class FixedClock final : public Clock {
 public:
  explicit FixedClock(QDate today) : today_(today) {}
  QDate Today() const override { return today_; }
  std::uint32_t TickMs() const override { return 123456; }

 private:
  QDate today_;
};

inline const std::string kConfigUrl = "http://publisher.test/cloud/config.txt";
inline const std::string kPoolUrl = "http://publisher.test/cloud/pool.qnp";

// A configuration document (GBK) holding the marker and `entries` (UTF-8,
// tag[value] form).
inline std::string ConfigDocument(const std::string& entries) {
  return BuiltinText(TextRole::CloudConfigMarker) + "\r\n" + Gbk(entries);
}

struct ShellFixture {
  QTemporaryDir run;
  QTemporaryDir desktop;
  ScriptedMessages messages;
  FakeWeb web;
  std::unique_ptr<AppContext> context;
  std::unique_ptr<MainWindow> window;

  ShellFixture() { web.Serve(kConfigUrl, ConfigDocument("")); }

  // Builds the context and the window; call Start() on the window yourself
  // or through StartAndSettle().
  MainWindow& Make() {
    AppSetup setup;
    setup.runDirectory = run.path().toStdString();
    setup.makeHttpClient = web.Factory();
    setup.clock = std::make_shared<FixedClock>(QDate(2024, 6, 1));
    setup.timing.fadeStep = std::chrono::milliseconds(1);
    setup.timing.retryPause = std::chrono::milliseconds(1);
    setup.configAddresses = {kConfigUrl};
    setup.desktopFolder = desktop.path() + QStringLiteral("/Desktop");
    setup.programPath = run.path() + QStringLiteral("/qorvel-naming");
    setup.opacitySupported = false;
    context = std::make_unique<AppContext>(std::move(setup), messages);
    window = std::make_unique<MainWindow>(*context);
    window->SetBrowserOpener([](const QUrl&) {});
    return *window;
  }

  std::filesystem::path ServerIni() const { return context->Settings().ServerIni(); }
  // Marks this version as started before, so no question comes.
  void MarkVersionStarted() const {
    QVERIFY(WriteValue(std::filesystem::path(run.path().toStdString()) / "server.ini", Gbk("基本设置"),
                       Gbk("版本号"), BuiltinText(TextRole::VersionText)));
  }
};

}  // namespace qorvel::testing
