// The about window: the about page, or a blank window without an address.
#include "pages/ui/about_window.h"

#include <QApplication>
#include <QTest>
#include <QWebEngineView>

#include "base/gbk_text.h"

using namespace qorvel;

// Each address lacks an http scheme once blanks are trimmed, so the window keeps its title but
// builds no web view; the address doubles as the failure text to name the row.
class AboutWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void withoutAWebAddressTheWindowStaysBlank() {
    for (const char* address : {"", "   ", "file:///etc/passwd"}) {
      AboutWindow window(address);
      QCOMPARE(window.windowTitle(), QStringLiteral("关于我们"));
      QVERIFY2(!window.findChild<QWebEngineView*>(), address);
    }
  }

  void showsTheAboutPage() {
    // The blanks around the address are given so the comparison of view->url() shows they are
    // trimmed before loading.
    AboutWindow window(" http://127.0.0.1:9/about.html ");
    window.show();
    auto* view = window.findChild<QWebEngineView*>(QStringLiteral("aboutView"));
    QVERIFY(view);
    QCOMPARE(view->url(), QUrl(QStringLiteral("http://127.0.0.1:9/about.html")));
    // After show() lays the window out, the view's geometry must lie wholly inside the window's
    // rectangle.
    QVERIFY(window.rect().contains(view->geometry()));
  }
};

int main(int argc, char** argv) {
  // Qt WebEngine needs this attribute set before the QApplication is built.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  AboutWindowTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "about_window_test.moc"
