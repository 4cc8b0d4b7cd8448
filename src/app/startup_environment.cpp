#include "app/startup_environment.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>
#include <cstdlib>

namespace qorvel {

bool RunningAsRoot() { return ::geteuid() == 0; }

bool PrepareWebEngineSandbox(bool runAsRoot) {
  if (!runAsRoot) return false;
  const char* set = std::getenv("QTWEBENGINE_DISABLE_SANDBOX");
  if (set != nullptr && *set != '\0') return false;  // the caller already chose
  ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  std::fputs("qorvel-naming: running as root, the web pages' sandbox is switched off\n", stderr);
  return true;
}

int InstallQtTranslations(QCoreApplication& app, const QString& folder) {
  const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
  const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
  int loaded = 0;
  // qt_zh_CN is the catalogue over qtbase and the other modules; the web
  // engine has its own.
  for (const char* name : {"qt", "qtwebengine"}) {
    auto* translator = new QTranslator(&app);
    if (translator->load(chinese, QString::fromLatin1(name), QStringLiteral("_"), from)) {
      app.installTranslator(translator);
      ++loaded;
    } else {
      delete translator;
    }
  }
  return loaded;
}

int RunWebCheck(int holdMs) {
  QWebEngineView view;
  view.resize(320, 200);
  view.show();
  int result = 1;
  QObject::connect(&view, &QWebEngineView::loadFinished, &view, [&view, &result, holdMs](bool ok) {
    if (!ok) {
      QCoreApplication::exit(1);
      return;
    }
    std::printf("renderer_pid=%lld\n", static_cast<long long>(view.page()->renderProcessPid()));
    std::fflush(stdout);
    result = 0;
    QTimer::singleShot(holdMs, [] { QCoreApplication::exit(0); });
  });
  QTimer::singleShot(30000, [] { QCoreApplication::exit(1); });
  view.setHtml(QStringLiteral("<p>Qorvel</p>"));
  const int code = QCoreApplication::exec();
  return code == 0 ? result : code;
}

}  // namespace qorvel
