// The two reference windows of the tools page: the 81-number table with the
// selected row's details, and the live five-element lookup.
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

#include "numerology/number_table.h"
#include "numerology/ui/element_lookup_window.h"
#include "numerology/ui/number_table_window.h"
#include "ui_support/gbk_qt.h"

using namespace qorvel;

namespace {

// Chinese text arrives from the input method as a committed string.
void Commit(QLineEdit* edit, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QCoreApplication::sendEvent(edit, &event);
}

}  // namespace

class NumberWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void theTableListsEveryNumberAndSpellsOutTheSelectedOne() {
    NumberTableWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("81数理表"));
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("numberTableList"));
    auto* details = window.findChild<QPlainTextEdit*>(QStringLiteral("numberDetailsEdit"));
    QCOMPARE(list->topLevelItemCount(), 81);
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("数理序号"));
    QCOMPARE(list->headerItem()->text(5), QStringLiteral("含义"));
    QCOMPARE(list->topLevelItem(80)->text(0), QStringLiteral("第81数理"));
    QVERIFY(details->toPlainText().isEmpty());

    list->setCurrentItem(list->topLevelItem(16));
    const QStringList lines = details->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], QStringLiteral("数理序号：第17数理"));
    QCOMPARE(lines[1], QStringLiteral("吉凶：半吉"));
    const char* labels[] = {"基业：", "家庭：", "健康：", "含义："};
    for (int c = kNumberFortune; c <= kNumberMeaning; ++c)
      QCOMPARE(lines[c], QString::fromUtf8(labels[c - kNumberFortune]) + FromGbk(NumberTableCell(17, c)));

    // Another row replaces the details; no row empties them.
    list->setCurrentItem(list->topLevelItem(1));
    QCOMPARE(details->toPlainText().split(u'\n').value(1), QStringLiteral("吉凶：凶"));
    list->clearSelection();
    QVERIFY(details->toPlainText().isEmpty());
  }

  void theLookupShowsThePhaseAsTheUserTypes() {
    ElementLookupWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("汉字五行"));
    auto* edit = window.findChild<QLineEdit*>(QStringLiteral("elementCharacterEdit"));
    auto* phase = window.findChild<QLabel*>(QStringLiteral("elementPhaseLabel"));
    const std::pair<const char*, const char*> cases[] = {
        {"明", "水"}, {"欣", "木"}, {"a", "空"}, {"😀", "空"}, {"", ""},
    };
    for (const auto& [typed, shown] : cases) {
      edit->clear();
      Commit(edit, QString::fromUtf8(typed));
      QCOMPARE(phase->text(), QString::fromUtf8(shown));
    }
    // Deleting the last character empties the result.
    edit->setText(QStringLiteral("明"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(phase->text(), QString());
  }
};

QTEST_MAIN(NumberWindowsTest)
#include "number_windows_test.moc"
