#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <cstdlib>
#include <cstring>

#include "app/app_context.h"
#include "app/main_window.h"
#include "app/startup_environment.h"
#include "appearance/ui/app_style.h"
#include "base/files.h"
#include "ui_support/message_service.h"

namespace {

// Window opacity needs an X11 session: under Wayland the program runs
// through XWayland when Qt's xcb platform is there.
void PreferX11UnderWayland() {
  if (std::getenv("QT_QPA_PLATFORM") || !std::getenv("WAYLAND_DISPLAY") || !std::getenv("DISPLAY")) return;
  const QString plugin =
      QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so");
  if (QFileInfo::exists(plugin)) setenv("QT_QPA_PLATFORM", "xcb", 0);
}

}  // namespace

int main(int argc, char** argv) {
  PreferX11UnderWayland();
  qorvel::PrepareWebEngineSandbox(qorvel::RunningAsRoot());
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("qorvel-naming"));
  // Qt's own buttons and dialogs (是/否, the print and file dialogs) in Chinese.
  qorvel::InstallQtTranslations(app);
  qorvel::ApplyApplicationStyle(app);

  qorvel::AppSetup setup;
  // Beside the executable, or the per-user folder when that cannot be written.
  setup.runDirectory = qorvel::RunDirectory();
  // Where the platform cannot change a window's opacity, fades and
  // transparency are skipped.
  const QString platform = QGuiApplication::platformName();
  setup.opacitySupported = platform == QLatin1String("xcb") || platform == QLatin1String("windows");

  const QStringList args = QCoreApplication::arguments();
  if (args.contains(QStringLiteral("--check-web"))) return qorvel::RunWebCheck(1500);

  qorvel::DialogMessageService messages;
  qorvel::AppContext context(std::move(setup), messages);
  qorvel::MainWindow window(context);
  window.Start();
  return QApplication::exec();
}
