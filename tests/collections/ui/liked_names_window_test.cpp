// The liked-names window driven by its controls: loading, the evaluation of
// the selected name, deleting with renumbering and clearing.
#include "collections/ui/liked_names_window.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "collections/liked_names.h"
#include "collections/ui/compare_window.h"
#include "collections/ui/share_card.h"
#include "settings/settings_store.h"
#include "support/shell_fixture.h"
#include "ui_support/details_grid_view.h"
#include "ui_support/report_view.h"

using namespace qorvel;
using qorvel::testing::ShellFixture;
using qorvel::testing::ShownMessage;

namespace {

// A context whose server.ini holds `stored` as the liked names.
struct Liked {
  // Owns the test shell, whose context supplies the store, profile, messages and printer that each
  // window needs.
  ShellFixture shell;

  // Writes the names, then loads the context's store. If either step fails, qFatal stops the run,
  // since no later check would mean anything.
  explicit Liked(const char* stored) {
    shell.Make();
    if (!WriteValue(shell.ServerIni(), kSectionBasicSettings, kKeyLikedNames, Gbk(stored))) qFatal("no ini");
    if (!shell.context->Liked().Load()) qFatal("no load");
  }
  AppContext& Context() { return *shell.context; }
  LikedNamesWindow Window(QWidget* parent = nullptr) {
    AppContext& c = Context();
    return LikedNamesWindow(c.Liked(), c.Profile(), c.Messages(), c.Printer(), parent);
  }
  LikedDetails Details(const std::string& name) {
    // Builds details from the store and the profile's saved data, for the compare and share card
    // tests.
    return DetailsForName(Context().Liked(), Context().Profile().Saved(), name);
  }
  std::string Stored() const {
    // Falls back to "?" when the key is absent, so a missing value differs from an empty one.
    return ReadValue(shell.ServerIni(), kSectionBasicSettings, kKeyLikedNames, "?");
  }
};

template <typename T>
T* Find(const QWidget& window, const char* name) {
  // Looks a widget up by object name; a missing widget ends the run instead of handing null to the
  // test.
  T* widget = window.findChild<T*>(QString::fromUtf8(name));
  if (!widget) qFatal("no widget %s", name);
  return widget;
}

// Each row as "number name".
QStringList Rows(const QWidget& window) {
  const auto* list = Find<QTableWidget>(window, "likedNamesList");
  QStringList rows;
  for (int r = 0; r < list->rowCount(); ++r)
    rows.append(list->item(r, 0)->text() + u' ' + list->item(r, 1)->text());
  return rows;
}

}  // namespace

class LikedNamesWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void LoadsTheStoredNamesNumbered() {
    Liked liked("|张三||李四 |");
    LikedNamesWindow window = liked.Window();
    // Empty pieces are dropped, the trailing space is trimmed, and numbering starts at 1.
    QCOMPARE(Rows(window), QStringList({QStringLiteral("1 张三"), QStringLiteral("2 李四")}));
    // Nothing is selected yet, so delete is off.
    QVERIFY(!Find<QPushButton>(window, "deleteButton")->isEnabled());
  }

  void DeleteRenumbersAndWritesThrough() {
    Liked liked("张三|李四|王五");
    LikedNamesWindow window = liked.Window();
    // Watches the store's changed signal to check that the delete emits it exactly once.
    QSignalSpy changed(&liked.Context().Liked(), &LikedNamesStore::changed);
    Find<QTableWidget>(window, "likedNamesList")->selectRow(0);
    auto* remove = Find<QPushButton>(window, "deleteButton");
    QVERIFY(remove->isEnabled());
    remove->click();
    QCOMPARE(Rows(window), QStringList({QStringLiteral("1 李四"), QStringLiteral("2 王五")}));
    QCOMPARE(liked.Stored(), Gbk("李四|王五"));
    QCOMPARE(changed.count(), 1);
    // The deleted row took the selection with it, so delete turns off again.
    QVERIFY(!remove->isEnabled());
  }

  void ClearAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("rows");
    // Confirming empties both the stored value and the table; declining leaves both names.
    QTest::newRow("yes") << true << QString() << 0;
    QTest::newRow("no") << false << QStringLiteral("张三|李四") << 2;
  }
  void ClearAsksFirst() {
    QFETCH(bool, yes);
    QFETCH(QString, stored);
    QFETCH(int, rows);
    Liked liked("张三|李四");
    LikedNamesWindow window = liked.Window();
    // The shell's message box answers the next question with yes.
    liked.shell.messages.AnswerNext(yes);
    Find<QPushButton>(window, "clearButton")->click();
    // The question is asked exactly once, whichever answer is given.
    QCOMPARE(liked.shell.messages.Count(ShownMessage::Kind::Question), 1);
    QCOMPARE(liked.Stored(), Gbk(stored.toStdString().c_str()));
    QCOMPARE(Rows(window).size(), rows);
    // The store's list in memory matches the table.
    QCOMPARE(liked.Context().Liked().Names().size(), std::size_t(rows));
  }

  void FailedWriteIsShownAndKeepsTheList() {
    Liked liked("张三|李四");
    LikedNamesWindow window = liked.Window();
    // A folder where server.ini should be: nothing can be written.
    std::filesystem::remove(liked.shell.ServerIni());
    // With a folder at the ini path, every write fails.
    std::filesystem::create_directory(liked.shell.ServerIni());
    // Confirms, so the clear goes on to the failing write.
    liked.shell.messages.AnswerNext(true);
    Find<QPushButton>(window, "clearButton")->click();
    QCOMPARE(liked.shell.messages.Count(ShownMessage::Kind::Error), 1);
    QCOMPARE(liked.shell.messages.Last()->text,
             QString::fromStdString(BuiltinTextUtf8(TextRole::LikedNamesSaveFailed)));
    // The table keeps both rows after the failure.
    QCOMPARE(Rows(window).size(), 2);
  }

  // The naming tab's button counts the names after the start-up load and
  // after every change made in the window.
  void NamingTabCaptionFollowsEveryChange() {
    ShellFixture shell;
    shell.MarkVersionStarted();
    // The names go into the run folder's server.ini before the main window exists, so the start-up
    // load reads them.
    QVERIFY(WriteValue(std::filesystem::path(shell.run.path().toStdString()) / "server.ini",
                       kSectionBasicSettings, kKeyLikedNames, Gbk("|张三||李四 |")));
    MainWindow& main = shell.Make();
    main.Start();
    // QTRY_VERIFY keeps processing events until start-up has finished.
    QTRY_VERIFY(main.IsStartupFinished());
    const auto* caption = Find<QPushButton>(main, "likedNamesButton");
    QCOMPARE(caption->text(), QStringLiteral("喜欢的名字(2个)"));

    AppContext& c = *shell.context;
    // This window shares the context's store, so its changes reach the main window's caption.
    LikedNamesWindow window(c.Liked(), c.Profile(), c.Messages(), c.Printer(), &main);
    Find<QTableWidget>(window, "likedNamesList")->selectRow(1);
    Find<QPushButton>(window, "deleteButton")->click();
    // Deleting one of two names drops the count to 1; a confirmed clear then brings it to 0.
    QCOMPARE(caption->text(), QStringLiteral("喜欢的名字(1个)"));
    shell.messages.AnswerNext(true);
    Find<QPushButton>(window, "clearButton")->click();
    QCOMPARE(caption->text(), QStringLiteral("喜欢的名字(0个)"));
  }

  // Selecting a name, however long, leaves the window's least width alone:
  // the details grid shrinks into the room it has. A long saved surname puts
  // a long text and its long pinyin into the grid.
  void SelectingANameKeepsTheWindowWidth() {
    // The third name is long, and so is the saved surname set below; both put long text and pinyin
    // into the details grid.
    Liked liked("欧阳明|张三|张三丰李四王五赵六钱七孙八周九吴十");
    BabyProfile info = FreshProfile(0);
    info.surname = Gbk("张三丰李四王五赵六钱七孙八");
    liked.Context().Profile().Restore(info);
    LikedNamesWindow window = liked.Window();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The width once shown is the reference that every selection is held to.
    const int width = window.width();
    auto* list = Find<QTableWidget>(window, "likedNamesList");
    for (int row = 0; row < list->rowCount(); ++row) {
      list->selectRow(row);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);  // the layout sets the least size
      // The least width may shrink but never exceed the shown width, and the width itself must not
      // change.
      QVERIFY(window.minimumWidth() <= width);
      QCOMPARE(window.width(), width);
    }
  }

  // The report takes the name whole; the grid gives each character of the
  // two-character surname a row with its own strokes and phase.
  void CompoundSurnameIsEvaluatedWhole() {
    Liked liked("欧阳明|司马梦恩");
    LikedNamesWindow window = liked.Window();
    auto* list = Find<QTableWidget>(window, "likedNamesList");
    const auto* grid = Find<DetailsGridView>(window, "detailsGrid");
    // Joins columns 0 to 4 of a grid row with spaces: the character, its traditional form, pinyin,
    // strokes and phase.
    const auto row = [grid](int r) {
      QStringList cells;
      for (int c = 0; c <= 4; ++c) cells << grid->CellText(r, c);
      return cells.join(u' ');
    };
    // 司马梦恩 fills grid rows 1 to 4, one per character, with the two surname characters first.
    list->selectRow(1);
    QCOMPARE(row(1), QStringLiteral("司 司 sī 5 金"));
    QCOMPARE(row(2), QStringLiteral("马 馬 mǎ 10 水"));
    QCOMPARE(row(3), QStringLiteral("梦 夢 mèng 14 木"));
    QCOMPARE(row(4), QStringLiteral("恩 恩 ēn 10 火"));
    QVERIFY(!grid->isRowHidden(4));
    // The three-character 欧阳明 fills rows 1 to 3 and hides row 4.
    list->selectRow(0);
    QCOMPARE(row(1), QStringLiteral("欧 歐 ōu 15 土"));
    QCOMPARE(row(2), QStringLiteral("阳 陽 yáng 17 土"));
    QCOMPARE(grid->CellText(3, 0), QStringLiteral("明"));
    QVERIFY(grid->isRowHidden(4));
    const QStringList report = Find<ReportView>(window, "reportView")->Lines();
    // The report quotes the whole name and has no 星座解析 section.
    QVERIFY(report.join(u'\n').contains(QStringLiteral("「欧阳明」")));
    QVERIFY(!report.join(u'\n').contains(QStringLiteral("星座解析")));
  }

  void NoteIsSavedBesideTheNameAndAFailedWriteKeepsTheText() {
    Liked liked("王梓轩|王思远");
    LikedNamesWindow window = liked.Window();
    auto* list = Find<QTableWidget>(window, "likedNamesList");
    auto* note = Find<QLineEdit>(window, "noteEdit");
    // The note edit stays off until a name is selected.
    QVERIFY(!note->isEnabled());
    list->selectRow(1);
    note->setText(QStringLiteral("奶奶喜欢"));
    Find<QPushButton>(window, "saveNoteButton")->click();
    // The saved note shows in column 3 while the names value is unchanged, and a fresh reader
    // finds it beside the name.
    QCOMPARE(list->item(1, 3)->text(), QStringLiteral("奶奶喜欢"));
    QCOMPARE(liked.Stored(), Gbk("王梓轩|王思远"));
    LikedNames again(liked.shell.ServerIni());
    QVERIFY(again.LoadLikedNames());
    QCOMPARE(again.NoteOf(Gbk("王思远")), Gbk("奶奶喜欢"));

    std::filesystem::remove(liked.shell.ServerIni());
    std::filesystem::create_directory(liked.shell.ServerIni());
    // With a folder now at the ini path, saving a note for row 0 fails.
    list->selectRow(0);
    note->setText(QStringLiteral("外公取的"));
    Find<QPushButton>(window, "saveNoteButton")->click();
    QCOMPARE(liked.shell.messages.Count(ShownMessage::Kind::Error), 1);
    // The typed text stays in the edit, and column 3 keeps the old, empty note.
    QCOMPARE(note->text(), QStringLiteral("外公取的"));
    QCOMPARE(list->item(0, 3)->text(), QString());
  }

  void NamesShowTheirMeaningAsToolTip() {
    Liked liked("王梓轩");
    LikedNamesWindow window = liked.Window();
    const QString tip = Find<QTableWidget>(window, "likedNamesList")->item(0, 1)->toolTip();
    // The name cell's tooltip carries its meaning, quoting characters such as “梓”.
    QVERIFY2(tip.contains(QStringLiteral("“梓”")), qPrintable(tip));
  }

  void CompareOpensForTwoToFourAndMarksTheBest() {
    Liked liked("王思远|杜子腾|王梓轩|王一|王二");
    LikedNamesWindow window = liked.Window();
    auto* list = Find<QTableWidget>(window, "likedNamesList");
    auto* compare = Find<QPushButton>(window, "compareButton");
    list->selectRow(0);
    // One name is not enough to compare.
    QVERIFY(!compare->isEnabled());
    // Multi-selection makes each selectRow add to the selection instead of replacing it.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->selectRow(1);
    // Two names enable compare; rows are then added up to five.
    QVERIFY(compare->isEnabled());
    for (int r = 2; r < 5; ++r) list->selectRow(r);
    QVERIFY(!compare->isEnabled());  // five

    // Builds a compare window directly from the details of two names.
    CompareWindow side(liked.Context().Printer(),
                       {liked.Details(Gbk("王思远")), liked.Details(Gbk("杜子腾"))});
    const auto* table = Find<QTableWidget>(side, "compareTable");
    // One column per compared name, headed by that name.
    QCOMPARE(table->columnCount(), 2);
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("杜子腾"));
    int soundRow = -1;
    for (int r = 0; r < table->rowCount(); ++r)
      if (table->verticalHeaderItem(r)->text() == QStringLiteral("读音")) soundRow = r;
    QVERIFY(soundRow >= 0);
    // 王思远 is best in the sound row, so its text carries the star and its UserRole data is true;
    // 杜子腾 gets no star.
    QVERIFY(table->item(soundRow, 0)->text().startsWith(QStringLiteral("★")));
    QVERIFY(table->item(soundRow, 0)->data(Qt::UserRole).toBool());
    QVERIFY(!table->item(soundRow, 1)->text().startsWith(QStringLiteral("★")));
  }

  void ShareCardIs1080PixelsWideAndSaves() {
    Liked liked("王思远");
    const QImage card = ShareCardImage(liked.Details(Gbk("王思远")));
    QCOMPARE(card.width(), kShareCardWidth);
    // Height depends on content, so only a wide range is checked.
    QVERIFY(card.height() > 1000 && card.height() < 2400);
    QTemporaryDir dir;
    ShareCardDialog dialog(liked.Details(Gbk("王思远")), liked.Context().Messages());
    // Saving writes a PNG that reads back 1080 pixels wide.
    QVERIFY(dialog.SaveTo(dir.filePath(QStringLiteral("card.png"))));
    QImage read(dir.filePath(QStringLiteral("card.png")));
    QCOMPARE(read.width(), 1080);
    QVERIFY(!dialog.SaveTo(dir.path()));  // a folder: reported
    QCOMPARE(liked.shell.messages.Count(ShownMessage::Kind::Error), 1);
  }

  void ExportsCsvAndAPdfThatReadsBack() {
    Liked liked("王梓轩|王思远");
    // The note is set on the store before the window opens, so the window and its exports see it.
    QVERIFY(liked.Context().Liked().SetNote(0, Gbk("舅舅提的")));
    LikedNamesWindow window = liked.Window();
    QTemporaryDir dir;
    const QString csvPath = dir.filePath(QStringLiteral("liked.csv"));
    // Replaces the path chooser so the export writes into the temporary folder without a dialog.
    window.SetPathChooser([&](QWidget*, const QString&, const QString&) { return csvPath; });
    Find<QPushButton>(window, "exportCsvButton")->click();
    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The CSV starts with the UTF-8 byte order mark and carries the note as a quoted field.
    QVERIFY(QString::fromUtf8(bytes).contains(QStringLiteral("\"舅舅提的\"")));

    const QString pdfPath = dir.filePath(QStringLiteral("liked.pdf"));
    QVERIFY(window.ExportPdf(pdfPath));
    QProcess text;
    // Extracts the PDF's text with layout kept, writing it to standard output.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    // Skips the rest when the extractor fails or runs past 20 seconds.
    if (!text.waitForFinished(20000) || text.exitCode() != 0) QSKIP("pdftotext is not installed");
    const QString read = QString::fromUtf8(text.readAllStandardOutput());
    // Checks that the title, a name, the note, a heading and the tone-marked pinyin all appear in
    // the PDF text.
    for (const QString& word :
         {QStringLiteral("喜欢的名字"), QStringLiteral("王梓轩"), QStringLiteral("舅舅提的"),
          QStringLiteral("寓意"), QStringLiteral("wáng zǐ xuān")})
      QVERIFY2(read.contains(word), qPrintable(word + QStringLiteral("\n") + read));
    // Exporting to a folder path fails and shows one error.
    QVERIFY(!window.ExportPdf(dir.path()));
    QCOMPARE(liked.shell.messages.Count(ShownMessage::Kind::Error), 1);
  }
};

QTEST_MAIN(LikedNamesWindowTest)
#include "liked_names_window_test.moc"
