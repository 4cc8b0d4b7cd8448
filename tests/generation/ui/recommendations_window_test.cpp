// The high-score window driven by its controls: the list built in the
// background (cap, hidden columns, band icons, ordering), the details page
// and the closing rules, liking a name, printing, and the way the naming
// tab opens it.
#include "generation/ui/recommendations_window.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <map>

#include "base/bar_list.h"
#include "base/builtin_texts.h"
#include "base/gbk_text.h"
#include "collections/liked_names.h"
#include "generation/builtin_pools.h"
#include "numerology/name_score.h"
#include "numerology/sound_check.h"
#include "support/like_cases.h"
#include "support/modal_dialogs.h"
#include "support/shell_fixture.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/report_view.h"

using namespace qorvel;
using qorvel::testing::AddLikeCaseRows;
using qorvel::testing::DialogCloser;
using qorvel::testing::LikeCase;
using qorvel::testing::PrepareLikeCase;
using qorvel::testing::ShellFixture;
using qorvel::testing::ShownMessage;
using Column = RecommendationRow::Column;

namespace {

// U turns UTF-8 literals into QString so expectations can be written as plain text. Builtin looks
// up the built-in message for a role, so message checks do not spell out that text.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }
QString Builtin(TextRole role) { return QString::fromStdString(BuiltinTextUtf8(role)); }

const std::string kSurname = Gbk("李");  // its pool names reach every score of the bands

// The two-character given names of the built-in pools, in pool order.
const std::vector<std::string>& PoolNames() {
  // The static lambda builds the list once, on first use. Boy names come before girl names, and
  // empty entries of the bar list are dropped. ListIsCappedAndCarriesHiddenColumns takes the first
  // 700 of these.
  static const std::vector<std::string> names = [] {
    const NamePools pools = BuiltInNamePools();
    std::vector<std::string> all;
    for (PoolKind kind : {PoolKind::BoyTwoChar, PoolKind::GirlTwoChar})
      for (std::string_view name : SplitBarList(pools.Get(kind)))
        if (!name.empty()) all.emplace_back(name);
    return all;
  }();
  return names;
}

// A given name of the pools that scores `score` with the surname.
std::string NameScoring(int score) {
  // The scan runs in pool order and returns the first match, so repeated calls with one score give
  // the same name. OrderingBoxRebuilds relies on this to find a second, different name of 90.
  // qFatal ends the whole run when no name matches.
  for (const std::string& name : PoolNames())
    if (ScoreName(kSurname, name) == score && SoundsClean(kSurname, name)) return name;
  qFatal("no pool name scores %d", score);
}

template <typename T>
T* Find(const QWidget& window, const char* name) {
  // The search covers every descendant by object name. A missing widget is fatal instead of
  // returning null, so callers can dereference the result directly.
  T* widget = window.findChild<T*>(QString::fromUtf8(name));
  if (!widget) qFatal("no widget %s", name);
  return widget;
}

// A context with a generation of `names` for the surname and a window over it, its
// first build finished.
struct Fixture {
  ShellFixture shell;
  std::unique_ptr<RecommendationsWindow> window;

  // The shell is made before the generation is replaced, and the window gets references to the
  // context's parts. Birth is captured by value, so every build reads the same four texts; the
  // default ones fill the date columns of every row. The constructor waits for the first build, so
  // each test starts from a finished list.
  explicit Fixture(std::vector<std::string> names, BirthTexts birth = {"2024", "5", "18", "9"}) {
    shell.Make();
    shell.context->LastGeneration().Replace({kSurname, std::move(names), {}});
    window = std::make_unique<RecommendationsWindow>(shell.context->LastGeneration(), shell.context->Liked(),
                                                     shell.context->Messages(), shell.context->Printer(),
                                                     [birth] { return birth; });
    WaitForList();
  }
  void WaitForList() const {
    // qWaitFor keeps the event loop running while the background build finishes, for up to ten
    // seconds.
    if (!QTest::qWaitFor([this] { return !window->IsBuilding(); }, 10000)) qFatal("the list was not built");
  }
  QAbstractItemModel& Model() const { return *window->Model(); }
  QString Text(int row, int column) const { return Model().index(row, column).data().toString(); }
  QStringList ColumnTexts(int column) const {
    QStringList texts;
    for (int r = 0; r < Model().rowCount(); ++r) texts.append(Text(r, column));
    return texts;
  }
  void Select(int row) const {
    // The current index on the Name column is the row that the details buttons and the like action
    // act on.
    Find<QTreeView>(*window, "recommendationList")->setCurrentIndex(Model().index(row, Column::Name));
  }
  void Click(const char* button) const { Find<QPushButton>(*window, button)->click(); }
  int Page() const { return Find<QStackedWidget>(*window, "recommendationPages")->currentIndex(); }
};

// Rendering at a fixed 18x18 and a device pixel ratio of 1 lets icons be compared pixel by pixel,
// whatever the screen scaling.
QImage IconImage(const QIcon& icon) { return icon.pixmap(QSize(18, 18), 1.0).toImage(); }

}  // namespace

class RecommendationsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void ListIsCappedAndCarriesHiddenColumns() {
    // 700 names go in and 600 rows come out, which shows the cap. Number is 1-based and runs from
    // 1 to 600.
    std::vector<std::string> names(PoolNames().begin(), PoolNames().begin() + 700);
    Fixture f(names);
    QCOMPARE(f.Model().rowCount(), 600);
    QCOMPARE(f.Text(0, Column::Number), U("1"));
    QCOMPARE(f.Text(599, Column::Number), U("600"));
    QCOMPARE(f.Text(0, Column::Name), FromGbk(kSurname + names[0]));
    QCOMPARE(f.Text(0, Column::Surname), U("李"));
    QCOMPARE(f.Text(0, Column::Given), FromGbk(names[0]));
    QCOMPARE(f.Text(0, Column::Score), QString::number(ScoreName(kSurname, names[0])));
    QCOMPARE(QStringList({f.Text(599, Column::Year), f.Text(599, Column::Month), f.Text(599, Column::Day),
                          f.Text(599, Column::Hour)}),
             QStringList({U("2024"), U("5"), U("18"), U("9")}));
    const auto* list = Find<QTreeView>(*f.window, "recommendationList");
    // Number and every column from Surname onward are hidden; the date columns exist only as model
    // data.
    for (int c = 0; c < Column::Count; ++c)
      QCOMPARE(list->isColumnHidden(c), c == Column::Number || c >= Column::Surname);
    QVERIFY(Find<QPushButton>(*f.window, "printButton")->isEnabled());
    QVERIFY(Find<QCheckBox>(*f.window, "sortByScoreCheck")->isEnabled());
    QVERIFY(Find<QWidget>(*f.window, "waitNotice")->isHidden());
  }

  // The list's own columns after the hidden ones: the tones, and the source
  // where a verse holds the given name; the name's tip gives its meaning.
  void TonesAndSourceFollowTheGivenName() {
    Fixture f({Gbk("思远"), Gbk("梓轩")});
    const QStringList givens = f.ColumnTexts(Column::Given);
    // indexOf gives 0 or 1 because there are exactly two rows, so 1 - found is always the other
    // row. The test does not fix the row order.
    const int found = static_cast<int>(givens.indexOf(U("思远")));
    // The sources follow the rows.
    QTRY_COMPARE_WITH_TIMEOUT(QStringList({f.Text(found, Column::Tones), f.Text(found, Column::Source),
                                           f.Text(1 - found, Column::Source)}),
                              QStringList({U("3-1-3"), U("「绵绵思远人」李洞《龙池春草》"), QString()}),
                              10000);
    // The name's tip is its meaning.
    for (int row : {found, 1 - found}) {
      const QString tip = f.Model().index(row, Column::Name).data(Qt::ToolTipRole).toString();
      // The tip must quote the last character of the given name in curly quotes, the form
      // NameMeaning uses for its characters.
      QVERIFY2(tip.contains(U("“") + givens[row].right(1) + U("”")), qPrintable(tip));
    }
  }

  void BandIconsFollowTheScore() {
    // The scores sit at band edges: 100 alone is band 0, 99 and 85 close band 1, 84 and 70 close
    // band 2, and 69 is band 3. std::map pushes the names in ascending score. Each row's band is
    // found through its score text, so the row order does not matter.
    const std::map<int, int> bandOfScore = {{100, 0}, {99, 1}, {85, 1}, {84, 2}, {70, 2}, {69, 3}};
    std::vector<std::string> names;
    for (const auto& [score, band] : bandOfScore) names.push_back(NameScoring(score));
    Fixture f(names);
    const std::array<QIcon, 4> icons = ScoreBandIcons();
    QCOMPARE(f.Model().rowCount(), 6);
    for (int row = 0; row < 6; ++row) {
      const int band = bandOfScore.at(f.Text(row, Column::Score).toInt());
      const QModelIndex name = f.Model().index(row, Column::Name);
      QCOMPARE(name.data(kScoreBandRole).toInt(), band);
      QCOMPARE(IconImage(name.data(Qt::DecorationRole).value<QIcon>()),
               IconImage(icons[static_cast<std::size_t>(band)]));
    }
    // The four icons differ from each other.
    for (int a = 0; a < 4; ++a)
      for (int b = a + 1; b < 4; ++b) QVERIFY(IconImage(icons[a]) != IconImage(icons[b]));
  }

  void OrderingBoxRebuilds() {
    // first and second both score 90, and middle scores 95. They are generated in the order first,
    // middle, second.
    const std::string first = NameScoring(90), middle = NameScoring(95);
    std::string second;  // another name of 90
    for (const std::string& name : PoolNames())
      if (name != first && ScoreName(kSurname, name) == 90) {
        second = name;
        break;
      }
    Fixture f({first, middle, second});
    auto* box = Find<QCheckBox>(*f.window, "sortByScoreCheck");

    // The click starts the rebuild at once. While it runs, the box and the preview button are
    // disabled and the wait notice is shown.
    box->click();
    QVERIFY(f.window->IsBuilding());
    QVERIFY(!box->isEnabled());
    QVERIFY(!Find<QPushButton>(*f.window, "previewButton")->isEnabled());
    QVERIFY(!Find<QWidget>(*f.window, "waitNotice")->isHidden());
    f.WaitForList();
    // Sorted by score, middle leads and the tie puts second ahead of first. Number keeps each
    // name's generated position, giving 2, 3, 1.
    QCOMPARE(f.ColumnTexts(Column::Given), QStringList({FromGbk(middle), FromGbk(second), FromGbk(first)}));
    QCOMPARE(f.ColumnTexts(Column::Number), QStringList({U("2"), U("3"), U("1")}));

    // Clearing the box rebuilds the list in generated order.
    box->click();
    f.WaitForList();
    QCOMPARE(f.ColumnTexts(Column::Given), QStringList({FromGbk(first), FromGbk(middle), FromGbk(second)}));
  }

  void DetailsPageAndClosingRules() {
    // Hour 24 of the naming tab is 0时 of the next day.
    Fixture f({NameScoring(90), NameScoring(85)}, {"2024", "2", "4", "24"});
    f.window->show();

    // With no current row, the button only shows the no-selection message, and the page stays on
    // the list.
    f.Click("birthChartButton");  // nothing selected
    QCOMPARE(f.shell.messages.Last()->text, Builtin(TextRole::RecommendationsNoSelection));
    QCOMPARE(f.Page(), 0);

    f.Select(1);
    f.Click("birthChartButton");
    QCOMPARE(f.Page(), 1);
    const QStringList chart = Find<ReportView>(*f.window, "reportView")->Lines();
    // The chart is for row 1. Its first line carries the shifted date from the hour 24 case.
    QVERIFY2(chart.value(0).startsWith(U("公历：2024年2月5日0时")), qPrintable(chart.value(0)));

    // Closing from the details page goes back to the list; then it closes.
    QVERIFY(!f.window->close());
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.Page(), 0);
    QVERIFY(Find<QPushButton>(*f.window, "evaluateButton")->isVisible());

    // The evaluate button reuses the row selected for the chart. Its report must differ from the
    // chart text.
    f.Click("evaluateButton");  // the selection is kept
    QCOMPARE(f.Page(), 1);
    QVERIFY(Find<ReportView>(*f.window, "reportView")->toPlainText() != chart.join(u'\n'));
    f.Click("backButton");
    QCOMPARE(f.Page(), 0);
    QVERIFY(f.window->close());
  }

  void NoCloseWhileBuilding() {
    Fixture f({NameScoring(90)});
    f.window->show();
    // Toggling the box starts a rebuild, during which both close() and Escape are refused.
    Find<QCheckBox>(*f.window, "sortByScoreCheck")->click();
    QVERIFY(f.window->IsBuilding());
    QVERIFY(!f.window->close());
    QTest::keyClick(f.window.get(), Qt::Key_Escape);
    QVERIFY(f.window->isVisible());
    f.WaitForList();
    QVERIFY(f.window->close());
  }

  void LikeWritesThroughOrShowsTheFailure_data() {
    QTest::addColumn<bool>("writable");
    QTest::newRow("written") << true;
    QTest::newRow("cannot write") << false;
  }
  void LikeWritesThroughOrShowsTheFailure() {
    QFETCH(bool, writable);
    Fixture f({NameScoring(90), NameScoring(85)});
    // Putting a directory where the ini file was makes the write of the liked names fail.
    if (!writable) {
      std::filesystem::remove(f.shell.ServerIni());
      std::filesystem::create_directory(f.shell.ServerIni());
    }
    f.Select(1);
    auto* like = f.window->findChild<QAction*>(QStringLiteral("likeAction"));
    QVERIFY(like);
    // In the writable case, the first trigger saves the name and the second shows the
    // already-liked notice, which gives two information messages. In the failing case, each
    // trigger fails with an error, and the liked list stays empty.
    like->trigger();
    like->trigger();  // a name already liked stays once
    // value() throws if the row's text cannot be converted to GBK.
    const std::string name = ToGbk(f.Text(1, Column::Name)).value();
    if (writable) {
      QCOMPARE(f.shell.context->Liked().Names(), std::vector<std::string>{name});
      QCOMPARE(ReadValue(f.shell.ServerIni(), kSectionBasicSettings, kKeyLikedNames), name);
      QCOMPARE(f.shell.messages.Count(ShownMessage::Kind::Information), 2);
      QCOMPARE(f.shell.messages.Last()->text, U("已经关注了!"));
    } else {
      QVERIFY(f.shell.context->Liked().Names().empty());
      QCOMPARE(f.shell.messages.Count(ShownMessage::Kind::Error), 2);
      QCOMPARE(f.shell.messages.Last()->text, Builtin(TextRole::LikedNamesSaveFailed));
    }
  }

  // AddLikeCaseRows supplies the case, the expected message kind and the expected text for each
  // row.
  void LikeShowsTheOneMessageOfItsOutcome_data() { AddLikeCaseRows(); }
  void LikeShowsTheOneMessageOfItsOutcome() {
    QFETCH(LikeCase, likeCase);
    QFETCH(ShownMessage::Kind, kind);
    QFETCH(QString, text);
    Fixture f({NameScoring(90), NameScoring(85)});
    f.Select(0);
    const std::string name = ToGbk(f.Text(0, Column::Name)).value();
    PrepareLikeCase(likeCase, f.shell.context->Liked(), f.shell.ServerIni(), name);
    // Messages from building and preparing are cleared, so only the trigger's own messages are
    // counted.
    f.shell.messages.shown.clear();
    f.window->findChild<QAction*>(QStringLiteral("likeAction"))->trigger();
    QCOMPARE(f.shell.messages.shown.size(), 1);
    QCOMPARE(f.shell.messages.Last()->kind, kind);
    QCOMPARE(f.shell.messages.Last()->title, f.window->windowTitle());
    QCOMPARE(f.shell.messages.Last()->text, text);
    // The name is liked afterwards in every case except CannotWrite.
    QCOMPARE(f.shell.context->Liked().IsLiked(name), likeCase != LikeCase::CannotWrite);
  }

  void PrintButtonsHandTheListToThePrinter() {
    QTemporaryDir dir;
    Fixture f({NameScoring(90), NameScoring(85), NameScoring(70)});
    // The printer writes to a file in the temporary directory; the end of the test checks that
    // this file exists.
    f.shell.context->Printer().SetOutputFile(dir.filePath(QStringLiteral("list.pdf")));
    auto* preview = Find<QPushButton>(*f.window, "previewButton");
    preview->click();
    const PrintTable& table = f.shell.context->Printer().LastTable();
    // Three names give six table rows, so list row r sits at table row r + 3. Column 1 holds the
    // name and column 10 holds the score.
    QCOMPARE(table.rowCount, 6);
    QCOMPARE(FromGbk(table.cells[3][1]), f.Text(0, Column::Name));
    QCOMPARE(FromGbk(table.cells[5][10]), f.Text(2, Column::Score));
    // After the preview, the button is enabled again and shows its normal label.
    QVERIFY(preview->isEnabled());
    QCOMPARE(preview->text(), U("打印预览"));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("list.pdf"))));
  }

  void NamingTabOpensTheWindow() {
    ShellFixture shell;
    // The version is marked as started before the window is made. The test then waits for startup
    // to finish before selecting the naming page.
    shell.MarkVersionStarted();
    MainWindow& main = shell.Make();
    main.Start();
    QTRY_VERIFY(main.IsStartupFinished());
    main.SelectPage(static_cast<int>(NavItem::Naming));
    auto* button = main.findChild<QPushButton*>(QStringLiteral("recommendationsButton"));
    QVERIFY(button && button->isEnabled());

    button->click();  // nothing generated yet
    QCOMPARE(shell.messages.Last()->text, Builtin(TextRole::RecommendationsNoNames));

    shell.context->LastGeneration().Replace({kSurname, {NameScoring(90)}, {}});
    main.findChild<QComboBox*>(QStringLiteral("namingHourCombo"))->setCurrentText(U("24"));
    QString hour;
    bool buttonWasDisabled = false;
    // The closer runs when a dialog opens. The empty hour check makes it act only on the first
    // window. It records whether the button was disabled while the window was open, and reads the
    // Hour column once the build ends.
    DialogCloser closer([&](QDialog* dialog) {
      auto* window = qobject_cast<RecommendationsWindow*>(dialog);
      if (!window || !hour.isEmpty()) return;
      buttonWasDisabled = !button->isEnabled();
      if (QTest::qWaitFor([window] { return !window->IsBuilding(); }, 10000))
        hour = window->Model()->index(0, Column::Hour).data().toString();
    });
    button->click();
    QCOMPARE(closer.Last().objectName, QStringLiteral("recommendationsWindow"));
    QVERIFY(closer.Last().modal);
    QVERIFY(buttonWasDisabled);
    // The model keeps hour 24 as the naming tab gave it.
    QCOMPARE(hour, U("24"));
    QVERIFY(button->isEnabled());
  }
};

QTEST_MAIN(RecommendationsWindowTest)
#include "recommendations_window_test.moc"
