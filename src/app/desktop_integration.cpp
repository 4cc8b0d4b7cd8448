#include "app/desktop_integration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace qorvel {
namespace {

// A value of the Exec key: the program as one quoted argument, with the
// characters the key reserves escaped.
QString QuotedExecArgument(const QString& path) {
  QString quoted;
  for (const QChar c : path) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    quoted += c;
  }
  quoted.replace(QStringLiteral("%"), QStringLiteral("%%"));
  return u'"' + quoted + u'"';
}

// A line break would end the entry's value early.
QString OneLine(QString text) {
  text.replace(u'\n', u' ').replace(u'\r', u' ');
  return text;
}

QString FirstInstalled(std::initializer_list<const char*> families) {
  for (const char* f : families)
    if (IsFontInstalled(QString::fromUtf8(f))) return QString::fromUtf8(f);
  return {};
}

}  // namespace

QString LauncherFileName() { return QStringLiteral("Qorvel取名软件.desktop"); }

QString UserDesktopFolder() {
  // The XDG user directory DESKTOP (user-dirs.dirs), falling back to ~/Desktop.
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (folder.isEmpty()) folder = QDir::homePath() + QStringLiteral("/Desktop");
  return folder;
}

QByteArray DesktopLauncherText(const QString& programPath) {
  const QFileInfo program(programPath);
  QString text;
  text += QStringLiteral("[Desktop Entry]\n");
  text += QStringLiteral("Type=Application\n");
  text += QStringLiteral("Version=1.0\n");
  text += QStringLiteral("Name=Qorvel取名软件\n");
  text += QStringLiteral("Comment=为宝宝取名、给姓名评分\n");
  text += QStringLiteral("Exec=") + OneLine(QuotedExecArgument(program.absoluteFilePath())) + u'\n';
  text += QStringLiteral("Path=") + OneLine(program.absolutePath()) + u'\n';
  text += QStringLiteral("Icon=qorvel-naming\n");
  text += QStringLiteral("Terminal=false\n");
  text += QStringLiteral("Categories=Utility;Education;\n");
  return text.toUtf8();
}

QString WriteDesktopLauncher(const QString& folder, const QString& programPath) {
  if (folder.isEmpty() || !QDir().mkpath(folder)) return {};
  const QString path = QDir(folder).filePath(LauncherFileName());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(DesktopLauncherText(programPath));
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                      QFileDevice::ExeOther);
  if (!file.commit()) return {};
  // GNOME's file manager starts a launcher only when it carries this mark;
  // elsewhere the call fails and nothing is lost.
  QProcess::startDetached(
      QStringLiteral("gio"),
      {QStringLiteral("set"), path, QStringLiteral("metadata::trusted"), QStringLiteral("true")});
  return path;
}

bool IsFontInstalled(const QString& family) {
  const QStringList families = QFontDatabase::families();
  for (const QString& f : families)
    if (f == family) return true;
  return false;
}

QString InterfaceFontFamily() { return FirstInstalled({"微软雅黑", "Noto Sans CJK SC"}); }

QString SerifFontFamily() { return FirstInstalled({"宋体", "Noto Serif CJK SC"}); }

}  // namespace qorvel
