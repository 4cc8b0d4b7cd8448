// The poetry page: searching poets and poems, the poem box, the character
// boxes, the generated names (character rule, limit, sort), like and print.
#include "generation/ui/poetry_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <set>

#include "app/app_context.h"
#include "base/bar_list.h"
#include "base/builtin_texts.h"
#include "base/gbk_text.h"
#include "generation/poem_names.h"
#include "support/scripted_messages.h"

using namespace qorvel;
using qorvel::testing::ShownMessage;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
// Gives the built-in text for a role as a QString, so shown messages can be compared with it.
QString BuiltIn(TextRole role) { return QString::fromStdString(BuiltinTextUtf8(role)); }

// A page over the built-in poems, with the saved surname 王, a girl, a
// two-character given name, and `pool` as every given-name pool.
struct Fixture {
  QTemporaryDir run;
  qorvel::testing::ScriptedMessages messages;
  std::unique_ptr<AppContext> context;
  std::unique_ptr<PoetryPage> page;

  // The same pool fills all four one- and two-character pools, so sex and length never change
  // which names are available. The profile and the complete poet list, from an empty filter, are
  // in place before the page is constructed.
  explicit Fixture(const std::string& pool = Gbk("白云|河山"), int sex = 2, int length = 2) {
    AppSetup setup;
    setup.runDirectory = run.path().toStdString();
    setup.opacitySupported = false;
    context = std::make_unique<AppContext>(std::move(setup), messages);
    NamePools pools;
    for (PoolKind k :
         {PoolKind::BoyOneChar, PoolKind::GirlOneChar, PoolKind::BoyTwoChar, PoolKind::GirlTwoChar})
      pools.Get(k) = pool;
    context->Pools().Publish(pools);
    BabyProfile info = FreshProfile(0);
    info.surname = Gbk("王");
    info.sex = SexCodeOf(sex);
    info.length = NameLengthCodeOf(length);
    context->Profile().Restore(info);
    context->Cloud().PublishPoets(ListPoets({}));
    page = std::make_unique<PoetryPage>(context->Liked(), context->Profile(), context->Pools(),
                                        context->Cloud(), context->Messages(), context->Printer());
    page->resize(940, 540);
    page->show();
  }

  // A missing widget stops the run with its object name instead of crashing on a null pointer
  // later.
  template <typename T>
  T* Find(const char* name) const {
    T* w = page->findChild<T*>(QString::fromUtf8(name));
    if (!w) qFatal("no %s", name);
    return w;
  }
  QStringList Texts(const char* list, int column) const {
    QStringList out;
    auto* tree = Find<QTreeWidget>(list);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) out.append(tree->topLevelItem(i)->text(column));
    return out;
  }
  // Field 0 searches poet names and field 1 searches titles. Poet results are checked right after
  // the click, while title searches are awaited through IsSearchingPoems.
  void SearchFor(int field, const char* text) {
    Find<QComboBox>("searchFieldCombo")->setCurrentIndex(field);
    Find<QLineEdit>("poemSearchEdit")->setText(U(text));
    Find<QPushButton>("poemSearchButton")->click();
  }
  // Finds a poem by title and selects the row shown as `shown`.
  bool ChoosePoem(const char* title, const char* shown) {
    SearchFor(1, title);
    if (!QTest::qWaitFor([&] { return !page->IsSearchingPoems(); }, 10000)) return false;
    auto* poems = Find<QTreeWidget>("poemList");
    const auto found = poems->findItems(U(shown), Qt::MatchExactly);
    if (found.isEmpty()) return false;
    poems->setCurrentItem(found.first());
    return true;
  }
  // Walks the grid row by row and skips empty cells, so the boxes come back in the poem's reading
  // order.
  QList<QTableWidgetItem*> Boxes() const {
    QList<QTableWidgetItem*> out;
    auto* grid = Find<QTableWidget>("characterGrid");
    for (int r = 0; r < grid->rowCount(); ++r)
      for (int c = 0; c < grid->columnCount(); ++c)
        if (QTableWidgetItem* item = grid->item(r, c)) out.append(item);
    return out;
  }
  // Uses 登鹳雀楼 and leaves only `keep` ticked.
  void TickOnly(const QStringList& keep) {
    QVERIFY(ChoosePoem("登鹳雀楼", "王之涣:登鹳雀楼"));
    Find<QPushButton>("usePoemButton")->click();
    for (QTableWidgetItem* box : Boxes())
      box->setCheckState(keep.contains(box->text()) ? Qt::Checked : Qt::Unchecked);
  }
  // QTRY_VERIFY_WITH_TIMEOUT fails the test if generation is still running after 10 seconds.
  void Generate() {
    Find<QPushButton>("generatePoemNamesButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!page->IsGenerating(), 10000);
  }
};

}  // namespace

class PoetryPageTest : public QObject {
  Q_OBJECT

 private slots:
  void SearchByPoetNameListsMatchingPoetsInListOrder();
  void SearchByTitleFillsPoemsAndLeavesPoets();
  void ChosenPoemShowsVersePairsAndGivesBoxes();
  void RefusalsWithoutPoemOrCharacter();
  void NamesHoldTheChosenCharacters_data();
  void NamesHoldTheChosenCharacters();
  void LimitProgressAndSort_data();
  void LimitProgressAndSort();
  void MissingSavedSexGivesNoRows();
  void NewGenerationReplacesTheRunningOne();
  void LikeWritesThroughAndShowsFailure();
  void PrintTakesTheShownRows();
};

// The padded query " 李 " must give exactly the poets that ListPoets returns for the bare 李, in the
// same order, so the surrounding spaces do not count. An empty query brings back every poet.
void PoetryPageTest::SearchByPoetNameListsMatchingPoetsInListOrder() {
  Fixture f;
  const int all = static_cast<int>(ListPoets({}).size());
  QCOMPARE(f.Find<QTreeWidget>("poetList")->topLevelItemCount(), all);
  f.SearchFor(0, " 李 ");
  QStringList expected;
  for (const PoetRow& p : ListPoets(Gbk("李"))) expected.append(QString::fromStdString(Utf8(p.name)));
  // More than ten matches keeps the comparison from passing on a tiny or empty list.
  QVERIFY(expected.size() > 10);
  QCOMPARE(f.Texts("poetList", 1), expected);
  QCOMPARE(f.Find<QTreeWidget>("poemList")->topLevelItemCount(), 0);  // nothing selected, nothing searched
  f.SearchFor(0, "");
  QCOMPARE(f.Find<QTreeWidget>("poetList")->topLevelItemCount(), all);

  // Selecting a poet lists the poems of the poets whose name holds it.
  auto* poets = f.Find<QTreeWidget>("poetList");
  // Poet names are matched in column 1, the column the list shows names in.
  poets->setCurrentItem(poets->findItems(U("孟浩然"), Qt::MatchExactly, 1).value(0));
  QTRY_VERIFY(!f.page->IsSearchingPoems());
  QCOMPARE(f.Texts("poemList", 0).size(),
           static_cast<int>(FindPoems(Gbk("孟浩然"), PoemField::Author).size()));
  QVERIFY(f.Texts("poemList", 0).contains(U("孟浩然:春晓")));
  // After a title search, a click on the chosen poet lists the poems again.
  const QStringList byPoet = f.Texts("poemList", 0);
  f.SearchFor(1, "春");
  QTRY_VERIFY(!f.page->IsSearchingPoems());
  QVERIFY(f.Texts("poemList", 0) != byPoet);
  poets->scrollToItem(poets->currentItem());
  QTest::mouseClick(poets->viewport(), Qt::LeftButton, {},
                    poets->visualItemRect(poets->currentItem()).center());
  QTRY_VERIFY(!f.page->IsSearchingPoems());
  QCOMPARE(f.Texts("poemList", 0), byPoet);
}

// A title search fills the poem list but must leave the poet list exactly as the earlier poet
// search left it.
void PoetryPageTest::SearchByTitleFillsPoemsAndLeavesPoets() {
  Fixture f;
  f.SearchFor(0, "杜");
  const QStringList poets = f.Texts("poetList", 1);
  f.SearchFor(1, "春");
  QTRY_VERIFY(!f.page->IsSearchingPoems());
  QStringList expected;
  for (const PoemRow& p : FindPoems(Gbk("春"), PoemField::Title))
    expected.append(QString::fromStdString(Utf8(p.shown)));
  // Over a hundred matches keeps the comparison from passing on a near-empty list.
  QVERIFY(expected.size() > 100);
  QCOMPARE(f.Texts("poemList", 0), expected);
  QCOMPARE(f.Texts("poetList", 1), poets);
}

// The poem box shows one line per verse pair, joined by a full-width comma.
void PoetryPageTest::ChosenPoemShowsVersePairsAndGivesBoxes() {
  Fixture f;
  QVERIFY(f.ChoosePoem("登鹳雀楼", "王之涣:登鹳雀楼"));
  const QStringList lines{U("白日依山尽，黄河入海流"), U("欲穷千里目，更上一层楼")};
  QCOMPARE(f.Find<QPlainTextEdit>("poemBox")->toPlainText().split(u'\n'), lines);
  // A new search leaves the poem box and the remembered poem alone.
  f.SearchFor(1, "春");
  QTRY_VERIFY(!f.page->IsSearchingPoems());
  QVERIFY(!f.Texts("poemList", 0).contains(U("王之涣:登鹳雀楼")));
  QCOMPARE(f.Find<QPlainTextEdit>("poemBox")->toPlainText().split(u'\n'), lines);

  f.Find<QPushButton>("usePoemButton")->click();
  QCOMPARE(f.page->CurrentStep(), PoetryStep::Characters);
  const auto boxes = f.Boxes();
  // The 20 characters of the four verses become boxes without the punctuation. With 18 columns,
  // the 19th character, index 18, lands at row 18/18 = 1, column 0.
  QCOMPARE(boxes.size(), 20);
  QString text;
  for (QTableWidgetItem* box : boxes) {
    QCOMPARE(box->checkState(), Qt::Checked);
    text += box->text();
  }
  QCOMPARE(text, U("白日依山尽黄河入海流欲穷千里目更上一层楼"));
  QCOMPARE(f.Find<QTableWidget>("characterGrid")->columnCount(), 18);
  QCOMPARE(f.Find<QTableWidget>("characterGrid")->item(1, 0)->text(), U("层"));  // the 19th

  // 全选 clears and ticks every box.
  auto* all = f.Find<QCheckBox>("selectAllCheck");
  all->click();
  for (QTableWidgetItem* box : f.Boxes()) QCOMPARE(box->checkState(), Qt::Unchecked);
  all->click();
  for (QTableWidgetItem* box : f.Boxes()) QCOMPARE(box->checkState(), Qt::Checked);
  f.Find<QPushButton>("backToPoemButton")->click();
  QCOMPARE(f.page->CurrentStep(), PoetryStep::Poem);
}

// Using the page without a chosen poem shows an information message and stays on the Poem step.
// Generating with no box ticked shows its own message, starts nothing and stays on Characters.
void PoetryPageTest::RefusalsWithoutPoemOrCharacter() {
  Fixture f;
  f.Find<QPushButton>("usePoemButton")->click();
  QCOMPARE(f.messages.Last()->kind, ShownMessage::Kind::Information);
  QCOMPARE(f.messages.Last()->text, BuiltIn(TextRole::PoetryNoPoemChosen));
  QCOMPARE(f.page->CurrentStep(), PoetryStep::Poem);

  f.TickOnly({});
  f.Find<QPushButton>("generatePoemNamesButton")->click();
  QCOMPARE(f.messages.Last()->text, BuiltIn(TextRole::PoetryNoCharacterChosen));
  QVERIFY(!f.page->IsGenerating());
  QCOMPARE(f.page->CurrentStep(), PoetryStep::Characters);
}

// With 白 and 河 ticked, normal mode keeps any pool name that holds at least one of them. Precise
// mode keeps only names made entirely of ticked characters. Every name gets the saved surname 王.
// 明月, 山海 and 日月 hold neither character, so they never appear.
void PoetryPageTest::NamesHoldTheChosenCharacters_data() {
  QTest::addColumn<bool>("precise");
  QTest::addColumn<QStringList>("names");
  QTest::newRow("normal") << false
                          << QStringList{U("王白云"), U("王河山"), U("王白河"), U("王河白"), U("王白白")};
  QTest::newRow("precise") << true << QStringList{U("王白河"), U("王河白"), U("王白白")};
}

void PoetryPageTest::NamesHoldTheChosenCharacters() {
  QFETCH(bool, precise);
  QFETCH(QStringList, names);
  Fixture f(Gbk("白云|河山|明月|白河|河白|白白|山海|日月"));
  f.TickOnly({U("白"), U("河")});
  f.Find<QCheckBox>("preciseCheck")->setChecked(precise);
  f.Generate();
  QCOMPARE(f.page->CurrentStep(), PoetryStep::Names);
  QStringList got = f.Texts("poemResultsList", 1);
  got.sort();
  names.sort();
  QCOMPARE(got, names);
  // 出处 names the verse that holds the characters.
  for (int i = 0; i < got.size(); ++i) {
    // Column 6 is the verse the characters came from. 白 appears only in the first verse and 河 only
    // in the second.
    const QString verse = f.Texts("poemResultsList", 6).at(i);
    QVERIFY2(verse == U("白日依山尽") || verse == U("黄河入海流"), qPrintable(verse));
  }
  // 声调, after the core's columns: wang2 bai2 he2.
  const int row = static_cast<int>(f.Texts("poemResultsList", 1).indexOf(U("王白河")));
  QCOMPARE(f.Texts("poemResultsList", 7).value(row), U("2-2-2"));
}

void PoetryPageTest::LimitProgressAndSort_data() {
  QTest::addColumn<bool>("sorted");
  QTest::newRow("generation order") << false;
  QTest::newRow("highest score first") << true;
}

// Character i/2 % 28 of the alphabet is paired with 白, first after it and then before it: i=0
// gives 云白, i=1 gives 白云, i=2 gives 山白. After 56 names the pairs come round again.
void PoetryPageTest::LimitProgressAndSort() {
  QFETCH(bool, sorted);
  // 900 names with 白, repeats among them as in any pool: more than the 600
  // a generation lists.
  const std::string alphabet = Gbk("云山水月明华清远思嘉文雅静宁安乐逸瑞祥和诗书琴玉兰竹梅雪");
  const std::vector<std::string_view> chars = SplitChars(alphabet);
  const std::string bai = Gbk("白");
  std::vector<std::string> names;
  for (std::size_t i = 0; i < 900; ++i) {
    const std::string other(chars[(i / 2) % chars.size()]);
    names.push_back(i % 2 ? bai + other : other + bai);
  }
  Fixture f(JoinBarList(names));
  f.TickOnly({U("白")});
  f.Find<QCheckBox>("sortByScoreCheck")->setChecked(sorted);
  f.Generate();
  auto* bar = f.Find<QProgressBar>("poetryProgress");
  // The progress bar's maximum and final value, and the stored results, all stop at 600.
  QCOMPARE(bar->maximum(), 600);
  QCOMPARE(bar->value(), 600);
  QCOMPARE(f.page->Results().rows.size(), std::size_t(600));
  const QStringList numbers = f.Texts("poemResultsList", 0), scores = f.Texts("poemResultsList", 5);
  QCOMPARE(scores.size(), 600);
  bool renumbered = false;
  // Unsorted, the numbers run 1 to 600 in list order. Sorted, scores never rise, and tied scores
  // list the higher original number first. At least one row must then sit away from its original
  // position.
  for (int i = 1; i < 600; ++i) {
    if (!sorted) {
      QCOMPARE(numbers[i].toInt(), i + 1);
      continue;
    }
    QVERIFY(scores[i - 1].toInt() >= scores[i].toInt());
    if (scores[i - 1] == scores[i]) QVERIFY(numbers[i - 1].toInt() > numbers[i].toInt());
    renumbered = renumbered || numbers[i].toInt() != i + 1;
  }
  QCOMPARE(renumbered, sorted);
}

// Sex code 0 gives no rows and shows no message at all.
void PoetryPageTest::MissingSavedSexGivesNoRows() {
  Fixture f(Gbk("白云|河山"), 0, 2);
  f.TickOnly({U("白"), U("河")});
  f.Generate();
  QCOMPARE(f.Find<QTreeWidget>("poemResultsList")->topLevelItemCount(), 0);
  QVERIFY(f.messages.shown.isEmpty());
}

// The second click comes while the first generation may still be running. Only one
// generationFinished arrives, and the list holds two rows, 白云 and 白河, not four.
void PoetryPageTest::NewGenerationReplacesTheRunningOne() {
  Fixture f(Gbk("白云|河山|白河"));
  f.TickOnly({U("白")});
  QSignalSpy finished(f.page.get(), &PoetryPage::generationFinished);
  auto* generate = f.Find<QPushButton>("generatePoemNamesButton");
  generate->click();
  f.page->ShowStep(PoetryStep::Characters);
  generate->click();
  QTRY_VERIFY(!f.page->IsGenerating());
  QTest::qWait(50);
  QCOMPARE(finished.count(), 1);
  QCOMPARE(f.Texts("poemResultsList", 0), (QStringList{U("1"), U("2")}));
}

// Like stays disabled until a row is current.
void PoetryPageTest::LikeWritesThroughAndShowsFailure() {
  Fixture f(Gbk("白云"));
  f.TickOnly({U("白")});
  f.Generate();
  auto* like = f.Find<QPushButton>("likePoemNameButton");
  auto* list = f.Find<QTreeWidget>("poemResultsList");
  QVERIFY(!like->isEnabled());
  // The name's tip is its meaning (白 has no gloss; 云 has one).
  const QString tip = list->topLevelItem(0)->toolTip(static_cast<int>(PoemResultColumn::Name));
  // The tip begins with the gloss of 云 because 白 has none.
  QVERIFY2(tip.startsWith(U("“云”")), qPrintable(tip));
  list->setCurrentItem(list->topLevelItem(0));
  QVERIFY(like->isEnabled());
  like->click();
  QCOMPARE(f.messages.Last()->text, U("已加入到喜欢的列表!"));
  QVERIFY(f.context->Liked().IsLiked(Gbk("王白云")));
  // Reading server.ini afresh through LikedNames shows the like was written to disk, not only kept
  // in memory.
  LikedNames stored(f.context->Settings().ServerIni());
  QVERIFY(stored.LoadLikedNames());
  QVERIFY(stored.IsLikedName(Gbk("王白云")));
  // Reselecting an already liked name relabels the button 已关注 and disables it.
  list->clearSelection();
  list->setCurrentItem(list->topLevelItem(0));
  QCOMPARE(like->text(), U("已关注"));
  QVERIFY(!like->isEnabled());

  // A folder where server.ini should be: the like fails and says so.
  QVERIFY(f.context->Liked().Clear());
  std::filesystem::remove(f.context->Settings().ServerIni());
  // A directory at the server.ini path makes the save fail. The page must show the error message
  // and must not keep the name as liked in memory.
  std::filesystem::create_directory(f.context->Settings().ServerIni());
  list->clearSelection();
  list->setCurrentItem(list->topLevelItem(0));
  like->click();
  QCOMPARE(f.messages.Last()->kind, ShownMessage::Kind::Error);
  QCOMPARE(f.messages.Last()->text, BuiltIn(TextRole::LikedNamesSaveFailed));
  QVERIFY(!f.context->Liked().IsLiked(Gbk("王白云")));
}

void PoetryPageTest::PrintTakesTheShownRows() {
  Fixture f(Gbk("白云|河山|白河"));
  f.TickOnly({U("白"), U("河")});
  f.Generate();
  QSignalSpy printed(&f.context->Printer(), &ListPrinter::printed);
  const QString pdf = f.run.filePath(QStringLiteral("list.pdf"));
  // Setting an output file sends the print to a PDF instead of opening a dialog.
  f.context->Printer().SetOutputFile(pdf);  // no print dialog
  f.Find<QPushButton>("printButton")->click();
  QCOMPARE(printed.count(), 1);
  QVERIFY(QFileInfo(pdf).size() > 0);
  const PrintTable& table = f.context->Printer().LastTable();
  // The table has three leading rows, then one row per shown name: 白云, 河山 and 白河. Names are read
  // from column 1 from row 3 on and compared as sets, so their order does not matter.
  QCOMPARE(table.rowCount, 3 + 3);
  std::set<std::string> printedNames, shown;
  for (int r = 3; r < table.rowCount; ++r) printedNames.insert(Utf8(table.cells[r][1]));
  for (const QString& n : f.Texts("poemResultsList", 1)) shown.insert(n.toStdString());
  QCOMPARE(printedNames, shown);
}

QTEST_MAIN(PoetryPageTest)
#include "poetry_page_test.moc"
