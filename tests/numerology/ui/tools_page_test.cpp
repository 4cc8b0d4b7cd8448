// The tools page: each available tile opens its window modally; the dream
// tile waits for its window.
#include "numerology/ui/tools_page.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace qorvel;

class ToolsPageTest : public QObject {
  Q_OBJECT

 private slots:
  void tilesOpenTheirWindows_data() {
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::newRow("phases") << "elementToolButton"
                            << "elementLookupWindow"
                            << "汉字五行";
    QTest::newRow("numbers") << "numberTableToolButton"
                             << "numberTableWindow"
                             << "81数理表";
    QTest::newRow("birth chart") << "birthChartToolButton"
                                 << "birthChartWindow"
                                 << "生辰八字";
  }

  void tilesOpenTheirWindows() {
    QFETCH(QString, tile);
    QFETCH(QString, window);
    QFETCH(QString, title);
    ToolsPage page;
    page.show();
    QString opened, caption;
    bool modal = false;
    QTimer closer;
    closer.setInterval(5);
    connect(&closer, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(top);
        if (!dialog || !dialog->isVisible()) continue;
        opened = dialog->objectName();
        caption = dialog->windowTitle();
        modal = dialog->isModal();
        dialog->reject();
      }
    });
    closer.start();
    page.findChild<QToolButton*>(tile)->click();
    closer.stop();
    QCOMPARE(opened, window);
    QCOMPARE(caption, title);
    QVERIFY(modal);
  }

  void theDreamTileWaitsForItsWindow() {
    ToolsPage page;
    auto* dream = page.findChild<QToolButton*>(QStringLiteral("dreamToolButton"));
    QCOMPARE(dream->text(), QStringLiteral("周公解梦"));
    QVERIFY(!dream->isEnabled());
  }
};

QTEST_MAIN(ToolsPageTest)
#include "tools_page_test.moc"
