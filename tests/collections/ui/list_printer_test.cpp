// The list printer: the table it lays out, the PDF it writes (read back
// with pdftotext), the header on every page, the button it borrows, and a
// file that cannot be written.
#include "collections/ui/list_printer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "base/builtin_texts.h"
#include "base/gbk_text.h"
#include "support/scripted_messages.h"
#include "ui_support/gbk_qt.h"

using namespace qorvel;
using qorvel::testing::ScriptedMessages;
using qorvel::testing::ShownMessage;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
QString Builtin(TextRole role) { return QString::fromStdString(BuiltinTextUtf8(role)); }

// `count` rows of six columns; the name of row i (from 0) is the surname
// and the three digits of i written as characters, so every name differs.
ReportList MakeList(int count, const char* surname) {
  static const char* const kChars[] = {"安", "博", "晨", "东", "恩", "芳", "国", "海", "佳", "凯"};
  ReportList list;
  list.columnCount = 6;
  for (int i = 0; i < count; ++i) {
    const std::string name =
        std::string(surname) + kChars[i / 100 % 10] + kChars[i / 10 % 10] + kChars[i % 10];
    list.rows.push_back({std::to_string(i + 1), Gbk(name), "wang an", Gbk("土土土"), "5,15,21,25,11",
                         std::to_string(62 + i % 39)});
  }
  return list;
}

QString Name(const ReportList& list, int row) { return FromGbk(list.rows[static_cast<std::size_t>(row)][1]); }

// The text of a PDF, pages separated by form feeds, as pdftotext reads it
// (no folding: a Kangxi radical such as ⽊ stays what it is); empty when
// pdftotext fails.
QString PdfText(const QString& pdf) {
  QProcess run;
  run.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
  if (!run.waitForFinished(30000) || run.exitCode() != 0) return {};
  return QString::fromUtf8(run.readAllStandardOutput());
}

}  // namespace

class ListPrinterTest : public QObject {
  Q_OBJECT

 private slots:
  void PrintsTheWholeListToPdf() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    ListPrinter printer;
    printer.SetOutputFile(pdf);
    QPushButton button(Builtin(TextRole::PrintCaption));
    const ReportList list = MakeList(600, "王");

    QCOMPARE(printer.PrintList(nullptr, &button, list, PrintKind::Print), PrintOutcome::Done);
    QCOMPARE(printer.LastTable().rowCount, 603);
    QCOMPARE(printer.LastTable().cells[602][1], list.rows[599][1]);
    QVERIFY(button.isEnabled());
    QCOMPARE(button.text(), Builtin(TextRole::PrintCaption));

    const QString text = PdfText(pdf);
    QVERIFY2(!text.isEmpty(), "pdftotext could not read the file");
    QVERIFY(text.contains(Builtin(TextRole::ProductTitle)));
    QVERIFY(text.contains(Name(list, 0)));
    QVERIFY(text.contains(Name(list, 599)));
    // Every page starts with the header row.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    QVERIFY(pages.size() > 1);
    for (const QString& page : pages) {
      if (page.trimmed().isEmpty()) continue;
      for (TextRole header :
           {TextRole::PrintHeaderNumber, TextRole::PrintHeaderName, TextRole::PrintHeaderPinyin,
            TextRole::PrintHeaderElements, TextRole::PrintHeaderGrids, TextRole::PrintHeaderScore})
        QVERIFY2(page.contains(Builtin(header)), qPrintable(page.left(200)));
    }
    // No temporary is left beside the file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
  }

  // The text layer carries the characters drawn, not the Kangxi radicals
  // that CJK fonts draw with the same glyphs (⽊ U+2F4A for 木).
  void TextLayerCarriesTheCharactersDrawn() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("phases.pdf"));
    ListPrinter printer;
    printer.SetOutputFile(pdf);
    ReportList list;
    list.columnCount = 6;
    const char* const phases[] = {"木木木", "火火火", "土土土", "水水水", "金金金", "月文言音行"};
    for (const char* p : phases)
      list.rows.push_back({"1", Gbk("王文"), "wang wen", Gbk(p), "5,15,21,25,11", "90"});
    QCOMPARE(printer.PrintList(nullptr, nullptr, list, PrintKind::Print), PrintOutcome::Done);
    const QString text = PdfText(pdf);
    QVERIFY2(!text.isEmpty(), "pdftotext could not read the file");
    for (const char* c : {"木", "火", "土", "水", "金", "月", "文", "言", "音", "行"})
      QVERIFY2(text.contains(U(c)), c);
    for (char16_t radical = 0x2F00; radical <= 0x2FDF; ++radical)
      QVERIFY2(!text.contains(QChar(radical)), qPrintable(QString(QChar(radical))));
  }

  void EmptyListPrintsTitleAndHeaderOnly() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("empty.pdf"));
    ListPrinter printer;
    printer.SetOutputFile(pdf);
    QCOMPARE(printer.PrintList(nullptr, nullptr, ReportList{}, PrintKind::Preview), PrintOutcome::Done);
    QCOMPARE(printer.LastTable().rowCount, 3);
    const QString text = PdfText(pdf);
    QVERIFY(text.contains(Builtin(TextRole::ProductTitle)));
    QVERIFY(text.contains(Builtin(TextRole::PrintHeaderGrids)));
    QCOMPARE(text.count(u'\f'), 1);
  }

  void PreviewAfterPrintShowsOnlyTheSecondList() {
    QTemporaryDir dir;
    ListPrinter printer;
    const ReportList poetry = MakeList(5, "李"), recommended = MakeList(3, "周");
    printer.SetOutputFile(dir.filePath(QStringLiteral("poetry.pdf")));
    QCOMPARE(printer.PrintList(nullptr, nullptr, poetry, PrintKind::Print), PrintOutcome::Done);
    const QString second = dir.filePath(QStringLiteral("recommended.pdf"));
    printer.SetOutputFile(second);
    QCOMPARE(printer.PrintList(nullptr, nullptr, recommended, PrintKind::Preview), PrintOutcome::Done);

    QCOMPARE(printer.LastTable().rowCount, 6);
    const QString text = PdfText(second);
    for (int i = 0; i < 3; ++i) QVERIFY(text.contains(Name(recommended, i)));
    QVERIFY(!text.contains(U("李")));
  }

  void UnwritableFileIsReportedAsFailure() {
    QTemporaryDir dir;
    ScriptedMessages messages;
    ListPrinter printer;
    printer.SetMessages(&messages);
    // A folder stands where the file should go.
    const QString target = dir.filePath(QStringLiteral("taken"));
    QVERIFY(QDir().mkpath(target));
    printer.SetOutputFile(target);
    QPushButton button(Builtin(TextRole::PrintPreviewCaption));
    QCOMPARE(printer.PrintList(nullptr, &button, MakeList(2, "王"), PrintKind::Preview),
             PrintOutcome::Failed);
    QCOMPARE(messages.Count(ShownMessage::Kind::Error), 1);
    QCOMPARE(messages.Last()->text, Builtin(TextRole::PrintFailed));
    QVERIFY(button.isEnabled());
    QCOMPARE(button.text(), Builtin(TextRole::PrintPreviewCaption));
    QVERIFY(QFileInfo(target).isDir());
  }
};

QTEST_MAIN(ListPrinterTest)
#include "list_printer_test.moc"
