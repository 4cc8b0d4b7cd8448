// qorvel-scripted: the program's windows driven by a script, for the
// documentation. Not installed; scripts/screenshots.sh and
// scripts/record_tutorials.sh run it.
//
//   qorvel-scripted screenshots OUT-DIR [--config-address URL]
//   qorvel-scripted tutorial TOPIC [--config-address URL] [--no-recording]
//
// The screenshot tour writes one PNG per window and page into OUT-DIR. A
// tutorial demonstration does one task step by step for the recorder; with
// --no-recording its pauses are cut short (the smoke tests). The run
// directory is the folder of this executable, as for the program itself.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "app/app_context.h"
#include "app/startup_environment.h"
#include "appearance/ui/app_style.h"
#include "base/files.h"
#include "screenshot_tour.h"
#include "tutorial_demo.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: qorvel-scripted screenshots OUT-DIR [--config-address URL]\n"
               "       qorvel-scripted tutorial TOPIC [--config-address URL] [--no-recording]\n"
               "topics: %s\n",
               qPrintable(qorvel::TutorialDemoTopics().join(QLatin1Char(' '))));
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  qorvel::PrepareWebEngineSandbox(qorvel::RunningAsRoot());
  QApplication app(argc, argv);
  // The windows carry the program's own name and class, as when it runs.
  QApplication::setApplicationName(QStringLiteral("qorvel-naming"));
  qorvel::InstallQtTranslations(app);
  qorvel::ApplyApplicationStyle(app);

  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  qorvel::AppSetup setup;
  setup.runDirectory = qorvel::RunDirectory();
  // The update check and the launcher name the program, not this tool.
  setup.programPath = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qorvel-naming"));
  const QString platform = QGuiApplication::platformName();
  setup.opacitySupported = platform == QLatin1String("xcb") || platform == QLatin1String("windows");
  if (const int address = args.indexOf(QStringLiteral("--config-address")); address >= 0) {
    if (address + 1 >= args.size()) return Usage();
    setup.configAddresses = {args[address + 1].toStdString()};
    args.remove(address, 2);
  }
  const bool recording = !args.removeOne(QStringLiteral("--no-recording"));

  if (args.size() != 2) return Usage();
  if (args[0] == QLatin1String("screenshots")) return qorvel::RunScreenshotTour(std::move(setup), args[1]);
  if (args[0] == QLatin1String("tutorial"))
    return qorvel::RunTutorialDemo(std::move(setup), args[1], recording);
  return Usage();
}
