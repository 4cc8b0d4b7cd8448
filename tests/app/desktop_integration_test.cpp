// The shell's small rules: the launcher's text, the navigation captions,
// which new-window addresses reach the system's browser, and the fonts.
#include "app/desktop_integration.h"

#include <QTest>

#include "app/window_chrome.h"
#include "ui_support/guarded_web_page.h"

using namespace qorvel;

// The slots call the shell's helpers directly and compare what they return. Only the font slot
// depends on the machine: it skips when neither listed Chinese face is installed.
class DesktopIntegrationTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows show the quoting rule. The path goes inside double quotes. A double quote, dollar,
  // backtick or backslash gets a backslash before it, a percent sign is doubled and a line break
  // becomes a space. For example, "/tmp/50%/p" becomes Exec="/tmp/50%%/p".
  void launcherQuotesTheProgram_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/opt/q/qorvel-naming"
                           << "Exec=\"/opt/q/qorvel-naming\"";
    QTest::newRow("blank") << "/home/a b/qorvel-naming"
                           << "Exec=\"/home/a b/qorvel-naming\"";
    QTest::newRow("reserved") << "/tmp/x\"$`\\y/p"
                              << "Exec=\"/tmp/x\\\"\\$\\`\\\\y/p\"";
    QTest::newRow("percent") << "/tmp/50%/p"
                             << "Exec=\"/tmp/50%%/p\"";
    QTest::newRow("line break") << "/tmp/a\nb/p"
                                << "Exec=\"/tmp/a b/p\"";
  }

  void launcherQuotesTheProgram() {
    QFETCH(QString, program);
    QFETCH(QString, exec);
    // The launcher text comes back as UTF-8 bytes. Splitting it on line feeds lets each check
    // match a whole line rather than any substring.
    const QStringList lines = QString::fromUtf8(DesktopLauncherText(program)).split(u'\n');
    // On failure the message joins every line with bars, so the log shows the Exec line that was
    // actually produced.
    QVERIFY2(lines.contains(exec), qPrintable(lines.join(u'|')));
    QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
    QVERIFY(lines.contains(QStringLiteral("Name=Qorvel取名软件")));
  }

  // Only http and https addresses with a host are kept, after surrounding blanks are trimmed.
  // Every other row expects an invalid URL.
  void newWindowAddresses_data() {
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("opened");
    QTest::newRow("web page, trimmed") << "  https://example.org/a?b=1 "
                                       << "https://example.org/a?b=1";
    QTest::newRow("http") << "http://example.org/"
                          << "http://example.org/";
    QTest::newRow("empty") << "   "
                           << "";
    QTest::newRow("local file") << "file:///etc/passwd"
                                << "";
    QTest::newRow("script") << "javascript:alert(1)"
                            << "";
    QTest::newRow("other scheme") << "ftp://example.org/x"
                                  << "";
    QTest::newRow("no host") << "http:///x"
                             << "";
  }

  void newWindowAddresses() {
    QFETCH(QString, requested);
    QFETCH(QString, opened);
    const QUrl url = NewWindowBrowserAddress(requested);
    // An invalid result is compared as an empty string, so the rejected rows can give "" as their
    // expected value.
    QCOMPARE(url.isValid() ? url.toString() : QString(), opened);
  }

  void navigationCaptions() {
    QCOMPARE(NavigationCaption(QStringLiteral("退出软件")), QStringLiteral("退出软件"));
    // Here a four-character caption is kept whole, while a six-character one keeps its first two
    // characters followed by three dots.
    QCOMPARE(NavigationCaption(QStringLiteral("宝宝取名知识")), QStringLiteral("宝宝..."));
  }

  void fontsMatchExactlyAndFallBackToChineseFaces() {
    QVERIFY(!IsFontInstalled(QStringLiteral("Noto Sans CJK")));  // a prefix is no match
    const QString face = InterfaceFontFamily();
    // QSKIP ends the slot as skipped rather than failed, so a machine without either face still
    // passes.
    if (face.isEmpty()) QSKIP("no Chinese face installed");
    QVERIFY(IsFontInstalled(face));
    QVERIFY(face == QStringLiteral("微软雅黑") || face == QStringLiteral("Noto Sans CJK SC"));
  }
};

QTEST_MAIN(DesktopIntegrationTest)
#include "desktop_integration_test.moc"
