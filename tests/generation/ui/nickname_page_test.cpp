// The nickname page: the kinds, the list's columns and the balloon text.
#include "generation/ui/nickname_page.h"

#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "app/app_context.h"
#include "base/bar_list.h"
#include "base/gbk_text.h"
#include "generation/name_rows.h"
#include "numerology/number_table.h"
#include "support/scripted_messages.h"

using namespace qorvel;

namespace {

// Wraps UTF-8 literals as QString so expected values compare directly with the text the widgets
// hold.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Members are destroyed in reverse order, so the page goes first, then the context whose pools it
// was built over, and the temporary run directory goes last.
struct Fixture {
  QTemporaryDir run;
  qorvel::testing::ScriptedMessages messages;
  std::unique_ptr<AppContext> context;
  std::unique_ptr<NicknamePage> page;

  // Each nickname is converted to GBK and joined into one bar list, which becomes the Nickname
  // pool. The page is created only after Publish, over the same pools object.
  explicit Fixture(const std::vector<const char*>& nicknames) {
    AppSetup setup;
    setup.runDirectory = run.path().toStdString();
    setup.opacitySupported = false;
    context = std::make_unique<AppContext>(std::move(setup), messages);
    std::vector<std::string> pool;
    for (const char* n : nicknames) pool.push_back(Gbk(n));
    NamePools pools;
    pools.Get(PoolKind::Nickname) = JoinBarList(pool);
    context->Pools().Publish(pools);
    page = std::make_unique<NicknamePage>(context->Pools());
    page->resize(900, 500);
    page->show();
  }
  // Looks the list up by object name. A renamed widget gives null, and every caller dereferences
  // the result.
  QTreeWidget* List() const { return page->findChild<QTreeWidget*>(QStringLiteral("nicknameList")); }
  // Sorting the collected texts makes comparisons independent of the order in which the draw
  // placed its rows.
  QStringList Column(int column) const {
    QStringList out;
    for (int i = 0; i < List()->topLevelItemCount(); ++i) out.append(List()->topLevelItem(i)->text(column));
    out.sort();
    return out;
  }
  // The radio's object name is passed in as UTF-8. If it is missing, the null result is
  // dereferenced. qFatal stops the whole test binary, not just the current case.
  void Run(const char* radio) {
    page->findChild<QRadioButton*>(QString::fromUtf8(radio))->setChecked(true);
    page->findChild<QPushButton*>(QStringLiteral("nicknameStartButton"))->click();
    // The draw runs off the interface thread.
    if (!QTest::qWaitFor([this] { return !page->IsRunning(); }, 10000)) qFatal("the draw never ended");
  }
};

}  // namespace

class NicknamePageTest : public QObject {
  Q_OBJECT

 private slots:
  void KindsKeepTheirNicknames_data();
  void KindsKeepTheirNicknames();
  void RowsCarryPinyinStrokesAndMeaning();
  void LimitAndReplacement();
  void BalloonBreaksSentences();
};

// Each row pairs a kind radio with the nicknames it should keep. "小A" keeps the three that start
// with 小. "A儿" keeps the three that end with 儿. "AA" keeps only 宝宝, not 宝宝儿.
void NicknamePageTest::KindsKeepTheirNicknames_data() {
  QTest::addColumn<QString>("radio");
  QTest::addColumn<QStringList>("kept");
  QTest::newRow("all") << "allKindRadio" << QStringList{U("宝宝"),   U("宝贝"), U("宝宝儿"), U("小米"),
                                                        U("小宝贝"), U("宝儿"), U("小宝儿")};
  QTest::newRow("AA") << "doubledKindRadio" << QStringList{U("宝宝")};
  QTest::newRow("小A") << "xiaoKindRadio" << QStringList{U("小米"), U("小宝贝"), U("小宝儿")};
  QTest::newRow("A儿") << "erKindRadio" << QStringList{U("宝宝儿"), U("宝儿"), U("小宝儿")};
}

// Column 1 holds the nickname. The expected list is sorted because Column() sorts its result.
void NicknamePageTest::KindsKeepTheirNicknames() {
  QFETCH(QString, radio);
  QFETCH(QStringList, kept);
  Fixture f({"宝宝", "宝贝", "宝宝儿", "小米", "小宝贝", "宝儿", "小宝儿"});
  f.Run(radio.toUtf8().constData());
  kept.sort();
  QCOMPARE(f.Column(1), kept);
}

// A single nickname gives exactly one row, whose number in column 0 starts at 1.
void NicknamePageTest::RowsCarryPinyinStrokesAndMeaning() {
  Fixture f({"宝宝"});
  f.Run("allKindRadio");
  QCOMPARE(f.List()->topLevelItemCount(), 1);
  const QTreeWidgetItem* row = f.List()->topLevelItem(0);
  QCOMPARE(row->text(0), U("1"));
  QCOMPARE(row->text(1), U("宝宝"));
  QCOMPARE(row->text(2), U("bǎo bǎo"));
  // 宝 (寶) counts 20 Kangxi strokes: the total 40 and its meaning.
  QCOMPARE(row->text(3), U("20,20"));
  // The expected meaning comes from the number table's cell for 40, converted from GBK to UTF-8.
  // The next check keeps the comparison from passing on two empty strings.
  QCOMPARE(row->text(4), QString::fromStdString(Utf8(std::string(NumberTableCell(40, kNumberMeaning)))));
  QVERIFY(!row->text(4).isEmpty());
  // The number column is hidden; the others have their widths.
  QVERIFY(f.List()->isColumnHidden(0));
  QCOMPARE(f.List()->columnWidth(1), 120);
  QCOMPARE(f.List()->columnWidth(2), 160);
  QCOMPARE(f.List()->columnWidth(3), 90);
  QCOMPARE(f.List()->headerItem()->text(4), U("数理解释"));
}

// Builds NicknameLimit() + 20 names, "小0", "小1" and so on, all of the 小A kind. The list must stop
// at the limit and number its rows from 1 to the limit.
void NicknamePageTest::LimitAndReplacement() {
  std::vector<std::string> names;
  std::vector<const char*> pointers;
  for (int i = 0; i < NicknameLimit() + 20; ++i) names.push_back("小" + std::to_string(i));
  // The pointers stay valid because names is not touched again before the Fixture copies each
  // entry through Gbk.
  for (const std::string& n : names) pointers.push_back(n.c_str());
  Fixture f(pointers);
  f.Run("xiaoKindRadio");
  QCOMPARE(f.List()->topLevelItemCount(), NicknameLimit());
  QStringList ids;
  for (int i = 0; i < f.List()->topLevelItemCount(); ++i) ids.append(f.List()->topLevelItem(i)->text(0));
  QCOMPARE(ids.first(), U("1"));
  QCOMPARE(ids.last(), QString::number(NicknameLimit()));
  // A second run replaces the list; nothing of this kind gives no rows.
  f.Run("erKindRadio");
  QCOMPARE(f.List()->topLevelItemCount(), 0);
  // Once the draw has ended, the start button must be usable again.
  QVERIFY(f.page->findChild<QPushButton*>(QStringLiteral("nicknameStartButton"))->isEnabled());
}

// The balloon is built from column 4: each 。 becomes '.' followed by <br>, and the whole is
// wrapped in <qt>. A null item gives an empty string.
void NicknamePageTest::BalloonBreaksSentences() {
  Fixture f({"宝宝"});
  f.Run("allKindRadio");
  QTreeWidgetItem* row = f.List()->topLevelItem(0);
  row->setText(4, U("一句。二句。三句。"));
  QCOMPARE(f.page->BalloonFor(row), U("<qt>一句.<br>二句.<br>三句.<br></qt>"));
  QCOMPARE(f.page->BalloonFor(nullptr), QString());
}

// The moc include is required because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(NicknamePageTest)
#include "nickname_page_test.moc"
