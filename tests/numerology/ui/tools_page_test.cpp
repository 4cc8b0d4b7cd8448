// The tools page: each tile opens its window modally; the dream tile asks
// the main window for it.
#include "numerology/ui/tools_page.h"

#include <QApplication>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "support/modal_dialogs.h"

using namespace qorvel;
using qorvel::testing::DialogCloser;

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
    DialogCloser closer;
    page.findChild<QToolButton*>(tile)->click();
    QCOMPARE(closer.Last().objectName, window);
    QCOMPARE(closer.Last().title, title);
    QVERIFY(closer.Last().modal);
  }

  void theDreamTileAsksForTheDreamWindow() {
    // The dream window needs the program's context: the main window opens it.
    ToolsPage page;
    page.show();
    QSignalSpy requested(&page, &ToolsPage::dreamRequested);
    auto* dream = page.findChild<QToolButton*>(QStringLiteral("dreamToolButton"));
    QCOMPARE(dream->text(), QStringLiteral("周公解梦"));
    dream->click();
    QCOMPARE(requested.count(), 1);
  }
};

QTEST_MAIN(ToolsPageTest)
#include "tools_page_test.moc"
