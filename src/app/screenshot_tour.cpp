#include "app/screenshot_tour.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextStream>
#include <QToolButton>
#include <cstdio>
#include <functional>

#include "app/home_page.h"
#include "app/main_window.h"
#include "appearance/ui/skin_window.h"
#include "pages/ui/about_window.h"
#include "pages/ui/tutorial_window.h"
#include "ui_support/gbk_qt.h"
#include "ui_support/message_service.h"

namespace qorvel {
namespace {

// Answers every question No and shows nothing, so the tour never blocks.
class SilentMessages final : public MessageService {
 public:
  void Information(QWidget*, const QString&, const QString&) override {}
  void Warning(QWidget*, const QString&, const QString&) override {}
  void Error(QWidget*, const QString&, const QString&) override {}
  bool Question(QWidget*, const QString&, const QString&) override { return false; }
};

bool WaitUntil(const std::function<bool()>& done, int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > milliseconds) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

void Settle(int milliseconds) {
  WaitUntil([] { return false; }, milliseconds);
}

}  // namespace

int RunScreenshotTour(AppSetup setup, const QString& folder) {
  QDir().mkpath(folder);
  const QDir out(folder);
  int failures = 0;
  const auto save = [&](QWidget* widget, const QString& name) {
    Settle(300);
    const QString path = out.filePath(name + QStringLiteral(".png"));
    if (!widget->grab().save(path)) {
      ++failures;
      std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    } else {
      std::printf("%s\n", qPrintable(path));
    }
  };

  SilentMessages messages;
  setup.desktopFolder = QDir::temp().filePath(QStringLiteral("qorvel-tour-desktop"));
  AppContext context(std::move(setup), messages);
  MainWindow window(context);
  window.SetBrowserOpener([](const QUrl&) {});
  window.Start();
  WaitUntil([&] { return window.IsStartupFinished(); }, 30000);
  WaitUntil([&] { return window.Home()->CurrentNewsPage() != NewsPage::Loading; }, 12000);

  // Example data: a saved baby and two liked names.
  window.Home()->SurnameEdit()->setText(QStringLiteral("林"));
  window.findChild<QComboBox*>(QStringLiteral("yearCombo"))->setCurrentText(QStringLiteral("2025"));
  window.findChild<QComboBox*>(QStringLiteral("monthCombo"))->setCurrentIndex(4);
  window.findChild<QComboBox*>(QStringLiteral("dayCombo"))->setCurrentIndex(17);
  window.findChild<QComboBox*>(QStringLiteral("hourCombo"))->setCurrentIndex(8);
  window.findChild<QComboBox*>(QStringLiteral("sexCombo"))->setCurrentIndex(1);
  window.findChild<QPushButton*>(QStringLiteral("saveBasicInfoButton"))->click();
  for (const char* name : {"林若溪", "林知夏"})
    if (auto gbk = ToGbk(QString::fromUtf8(name))) context.Liked().AddLikedName(*gbk);
  context.NotifyLikedNamesChanged();

  save(&window, QStringLiteral("main-home"));
  const std::pair<NavItem, const char*> pages[] = {
      {NavItem::Naming, "page-naming"},
      {NavItem::Poetry, "page-poetry"},
      {NavItem::Evaluation, "page-evaluation"},
      {NavItem::Nickname, "page-nickname"},
      {NavItem::NamingKnowledge, "page-naming-knowledge"},
      {NavItem::ParentingKnowledge, "page-parenting-knowledge"},
      {NavItem::Tools, "page-tools"},
  };
  for (const auto& [item, name] : pages) {
    window.SelectPage(static_cast<int>(item));
    save(&window, QString::fromUtf8(name));
  }
  window.SelectPage(static_cast<int>(NavItem::Home));

  auto* menu = window.findChild<QMenu*>(QStringLiteral("mainMenu"));
  window.findChild<QToolButton*>(QStringLiteral("menuButton"))->click();
  Settle(200);
  save(menu, QStringLiteral("main-menu"));
  menu->hide();

  {
    SkinWindow skins(context.Settings(), messages, &window);
    skins.show();
    save(&skins, QStringLiteral("skin-window"));
  }
  {
    TutorialWindow tutorials(context.Cloud().videos, &window);
    tutorials.show();
    Settle(2500);
    save(&tutorials, QStringLiteral("tutorial-window"));
  }
  {
    AboutWindow about(context.Cloud().aboutAddress, &window);
    about.show();
    Settle(2500);
    save(&about, QStringLiteral("about-window"));
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace qorvel
