// Started as root without QTWEBENGINE_DISABLE_SANDBOX, the program still
// starts its web pages: it switches the sandbox off itself and says so once.
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include "app/startup_environment.h"

class RootStartTest : public QObject {
  Q_OBJECT

 private slots:
  void rootStartsItsWebPageProcess() {
    if (::geteuid() != 0) QSKIP("needs root");
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QORVEL_NAMING_EXE), {QStringLiteral("--check-web")});
    QVERIFY(program.waitForStarted());
    // The page process exists while the program holds the page.
    QString pid;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
          const QByteArray out = program.readAllStandardOutput();
          const int at = out.indexOf("renderer_pid=");
          if (at >= 0) pid = QString::fromLatin1(out.mid(at + 13).trimmed());
          return !pid.isEmpty();
        }(),
        40000);
    // A web engine process (renderers fork from its zygote and keep its
    // command line) that descends from the program.
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    QVERIFY2(cmdline.open(QIODevice::ReadOnly), qPrintable(pid));
    QVERIFY(cmdline.readAll().contains("QtWebEngineProcess"));
    qint64 ancestor = pid.toLongLong();
    for (int depth = 0; depth < 4 && ancestor > 1 && ancestor != program.processId(); ++depth) {
      QFile stat(QStringLiteral("/proc/%1/stat").arg(ancestor));
      QVERIFY(stat.open(QIODevice::ReadOnly));
      const QByteArray line = stat.readAll();
      ancestor = line.mid(line.lastIndexOf(')') + 4).split(' ').value(0).toLongLong();
    }
    QCOMPARE(ancestor, program.processId());
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);
    const QByteArray log = program.readAllStandardError();
    QCOMPARE(log.count("sandbox is switched off"), 1);
  }

  void anOrdinaryUserKeepsTheSandbox() {
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    QVERIFY(!qorvel::PrepareWebEngineSandbox(false));
    QVERIFY(qgetenv("QTWEBENGINE_DISABLE_SANDBOX").isEmpty());
    // Root with the variable already set: left as the caller chose.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QVERIFY(!qorvel::PrepareWebEngineSandbox(true));
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    QVERIFY(qorvel::PrepareWebEngineSandbox(true));
    QCOMPARE(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
  }
};

QTEST_GUILESS_MAIN(RootStartTest)
#include "root_start_test.moc"
