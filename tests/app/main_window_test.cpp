#include "app/main_window.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWithTitleAndClosesCleanly() {
    auto* window = new qorvel::MainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    QSignalSpy destroyed(window, &QObject::destroyed);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->windowTitle().startsWith(QStringLiteral("Qorvel取名")));
    auto* view = window->findChild<QWebEngineView*>(QStringLiteral("homeView"));
    QVERIFY(view);
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    QVERIFY(loaded.count() > 0 || loaded.wait(20000));
    QVERIFY(window->close());
    QTRY_COMPARE(destroyed.count(), 1);
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
