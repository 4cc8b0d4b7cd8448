// The baby's profile in the main window: one profile shown by the home
// page's form and the naming tab's, its date type kept and used, one check
// of the surname in every mode, and the birth chart at the baby's birth.
#include "generation/baby_profile.h"
#include "generation/ui/naming_page.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

#include "app/main_window.h"
#include "app/window_chrome.h"
#include "calendar/chart_phases.h"
#include "settings/basic_info.h"
#include "support/modal_dialogs.h"
#include "support/shell_fixture.h"

using namespace qorvel;
using namespace qorvel::testing;

namespace {

// Finds a widget anywhere under the window by object name. It aborts the whole run with qFatal
// when there is none, so a renamed widget fails at once instead of being dereferenced as null.
template <typename T>
T* Find(MainWindow& w, const char* name) {
  T* widget = w.findChild<T*>(QString::fromUtf8(name));
  if (!widget) qFatal("no widget %s", name);
  return widget;
}

QString Shown(MainWindow& w, const char* list) { return Find<QComboBox>(w, list)->currentText(); }

// On a combo that is not editable, setCurrentText selects only an existing item with that text and
// otherwise leaves the selection as it was. A wrong text then shows up later as a failed
// comparison.
void Choose(MainWindow& w, const char* list, const char* text) {
  Find<QComboBox>(w, list)->setCurrentText(QString::fromUtf8(text));
}

// Starts the fixture's window and waits up to 10 s for start-up to finish, aborting the run
// otherwise.
MainWindow& Started(ShellFixture& f) {
  MainWindow& w = f.Make();
  w.Start();
  if (!QTest::qWaitFor([&] { return w.IsStartupFinished(); }, 10000)) qFatal("start-up did not finish");
  return w;
}

// Reads a key from the common section of the fixture's ini. The key is converted to GBK and the
// value comes back as UTF-8.
std::string Stored(const ShellFixture& f, const char* key) {
  return Utf8(ReadValue(f.ServerIni(), kSectionCommon, Gbk(key)));
}

// The note 按八字补缺 writes for a chart.
QString ChartNote(const ListedBirth& birth) {
  // The suggested phases are named in both notes; only the wording depends on whether any phase is
  // missing.
  const QString lacking = QString::fromStdString(Utf8(PhaseListText(birth.phases.suggestion)));
  return birth.phases.missing.empty() ? QStringLiteral("八字五行不缺，最弱的是%1").arg(lacking)
                                      : QStringLiteral("八字缺%1").arg(lacking);
}

}  // namespace

class BabyProfileTest : public QObject {
  Q_OBJECT

 private slots:
  // The year list runs from 1900 at index 0 to 2100 at index 200, one entry per year.
  void aNewProfileIsAGregorianDate() {
    ShellFixture f;
    f.MarkVersionStarted();
    MainWindow& w = Started(f);
    for (const char* list : {"calendarTypeCombo", "namingCalendarTypeCombo"}) {
      QCOMPARE(Shown(w, list), QStringLiteral("公历"));
      QCOMPARE(Find<QComboBox>(w, list)->count(), 4);
    }
    QCOMPARE(Shown(w, "yearCombo"), QStringLiteral("2024"));
    QCOMPARE(Shown(w, "namingYearCombo"), QStringLiteral("2024"));
    QCOMPARE(Find<QComboBox>(w, "namingYearCombo")->itemText(0), QStringLiteral("1900"));
    QCOMPARE(Find<QComboBox>(w, "namingYearCombo")->itemText(200), QStringLiteral("2100"));
  }

  // Edits made in either form show at once in the other, in both directions. This covers text,
  // radio buttons against combos and the whole date.
  void bothFormsShowOneProfileWithoutASave() {
    ShellFixture f;
    f.MarkVersionStarted();
    MainWindow& w = Started(f);
    Find<QLineEdit>(w, "surnameEdit")->setText(QStringLiteral("欧阳"));
    QCOMPARE(Find<QLineEdit>(w, "namingSurnameEdit")->text(), QStringLiteral("欧阳"));
    Find<QRadioButton>(w, "girlRadio")->setChecked(true);
    QCOMPARE(Shown(w, "sexCombo"), QStringLiteral("女"));
    Find<QComboBox>(w, "nameLengthCombo")->setCurrentIndex(1);
    QVERIFY(Find<QRadioButton>(w, "threeCharsRadio")->isChecked());
    Choose(w, "namingCalendarTypeCombo", "预产期");
    Choose(w, "namingYearCombo", "2025");
    Choose(w, "namingHourCombo", "17");
    QCOMPARE(Shown(w, "calendarTypeCombo"), QStringLiteral("预产期"));
    QCOMPARE(Shown(w, "yearCombo"), QStringLiteral("2025"));
    QCOMPARE(Shown(w, "hourCombo"), QStringLiteral("17"));
    // The store holds it; nothing went to disk.
    const BabyProfile& shown = f.context->Profile().Profile();
    QCOMPARE(shown.surname, Gbk("欧阳"));
    QCOMPARE(shown.birth.kind, BirthDateKind::kDueDate);
    QCOMPARE(Stored(f, "姓"), std::string());
    QVERIFY(f.context->Profile().Saved().surname.empty());
  }

  void theDateTypeIsKeptAndUsedForTheChart() {
    ShellFixture f;
    f.MarkVersionStarted();
    {
      MainWindow& w = Started(f);
      Find<QLineEdit>(w, "surnameEdit")->setText(QStringLiteral("林"));
      Choose(w, "calendarTypeCombo", "预产期");
      Choose(w, "yearCombo", "2024");
      Choose(w, "monthCombo", "1");
      Choose(w, "dayCombo", "1");
      Choose(w, "hourCombo", "8");
      Find<QPushButton>(w, "saveBasicInfoButton")->click();
      QCOMPARE(f.messages.Last()->text, QStringLiteral("信息保存成功!"));
      QCOMPARE(Stored(f, "日期类型"), std::string("预产期"));
    }
    // A restart in the same folder.
    f.window.reset();
    f.context.reset();
    // The window and context were reset, so this start rebuilds both from the files in the same
    // fixture folder. The combos can show 预产期 only if the save wrote it.
    MainWindow& w = Started(f);
    QCOMPARE(Shown(w, "namingCalendarTypeCombo"), QStringLiteral("预产期"));
    QCOMPARE(Shown(w, "calendarTypeCombo"), QStringLiteral("预产期"));
    QCOMPARE(Shown(w, "namingYearCombo"), QStringLiteral("2024"));
    QCOMPARE(Shown(w, "namingHourCombo"), QStringLiteral("8"));

    // 按八字补缺 counts the due date itself, not a date converted from 农历.
    const ListedBirth due = BirthOf({BirthDateKind::kDueDate, 2024, 1, 1, 8});
    const ListedBirth lunar = BirthOf({BirthDateKind::kLunar, 2024, 1, 1, 8});
    // Checks the test itself. If both charts gave the same note, the check below could not tell
    // which date was counted.
    QVERIFY(ChartNote(due) != ChartNote(lunar));
    Find<QPushButton>(w, "chartFillButton")->click();
    const QString note = Find<QLabel>(w, "chartFillNote")->text();
    QVERIFY2(note.startsWith(ChartNote(due)), qPrintable(note));
    QVERIFY2(note.contains(QStringLiteral("（按预产期估算）")), qPrintable(note));
  }

  void aSurnameTheNamingTabRefusesIsRefusedEverywhere_data() {
    QTest::addColumn<QString>("surname");
    QTest::newRow("Latin letters") << QStringLiteral("Li");
    QTest::newRow("a whole name") << QStringLiteral("王小明");
  }

  // Each path that uses the surname must refuse it with exactly one warning. These are the home
  // save, Generate, and, once the surname is written straight into the ini, the fate naming button
  // and the poetry navigation item.
  void aSurnameTheNamingTabRefusesIsRefusedEverywhere() {
    QFETCH(QString, surname);
    ShellFixture f;
    f.MarkVersionStarted();
    {
      MainWindow& w = Started(f);
      // The home page's save.
      Find<QLineEdit>(w, "surnameEdit")->setText(surname);
      Find<QPushButton>(w, "saveBasicInfoButton")->click();
      QCOMPARE(f.messages.Last()->kind, ShownMessage::Kind::Warning);
      QVERIFY(f.messages.Last()->text.startsWith(QStringLiteral("宝宝姓氏")));
      QCOMPARE(Stored(f, "姓"), std::string());
      // The naming tab's generate command.
      const int warnings = f.messages.Count(ShownMessage::Kind::Warning);
      Find<NamingPage>(w, "namingPage")->Generate();
      QCOMPARE(f.messages.Count(ShownMessage::Kind::Warning), warnings + 1);
      QCOMPARE(Stored(f, "姓"), std::string());
    }
    // Saved by an older version: the modes that use the saved surname
    // refuse it as well.
    QVERIFY(WriteValue(f.ServerIni(), kSectionCommon, kKeySurname, Gbk(surname.toStdString())));
    f.window.reset();
    f.context.reset();
    MainWindow& w = Started(f);
    const int warnings = f.messages.Count(ShownMessage::Kind::Warning);
    DialogCloser closer;
    Find<QPushButton>(w, "fateNamingButton")->click();
    QCOMPARE(f.messages.Count(ShownMessage::Kind::Warning), warnings + 1);
    QCOMPARE(closer.Last().objectName, QString());  // no fate window
    Find<NavigationItem>(w, "poetryNavItem")->click();
    QCOMPARE(f.messages.Count(ShownMessage::Kind::Warning), warnings + 2);
    // The stack still at index 0 shows that the click did not switch pages.
    QCOMPARE(Find<QStackedWidget>(w, "pageStack")->currentIndex(), 0);
  }

  void theBirthChartOpensAtTheBabysBirth() {
    ShellFixture f;
    f.MarkVersionStarted();
    MainWindow& w = Started(f);
    // 农历 2024 正月初一 is 2024-02-10.
    Choose(w, "namingCalendarTypeCombo", "农历");
    Choose(w, "namingYearCombo", "2024");
    Choose(w, "namingMonthCombo", "1");
    Choose(w, "namingDayCombo", "1");
    Choose(w, "namingHourCombo", "9");
    QStringList shown;
    // The callback gets each dialog the closer handles and reads its four chart combos.
    DialogCloser closer([&](QDialog* dialog) {
      for (const char* list : {"chartYearCombo", "chartMonthCombo", "chartDayCombo", "chartHourCombo"})
        shown << dialog->findChild<QComboBox*>(QString::fromUtf8(list))->currentText();
    });
    Find<QPushButton>(w, "birthChartButton")->click();
    QCOMPARE(closer.Last().objectName, QStringLiteral("birthChartWindow"));
    // The chart gets the Gregorian date, not the lunar fields as chosen, and the hour unchanged.
    QCOMPARE(shown, (QStringList{"2024", "2", "10", "9"}));
  }
};

// QTEST_MAIN supplies main(), which creates the application and runs each private slot. Each _data
// slot feeds its rows to the test of the same name.
QTEST_MAIN(BabyProfileTest)
#include "baby_profile_test.moc"
