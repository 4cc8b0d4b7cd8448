#include "app/main_window.h"

#include <QPrinterInfo>
#include <QStatusBar>
#include <QWebEngineView>

#include "base/builtin_texts.h"

namespace qorvel {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainWindow"));
  const QString title = QString::fromStdString(BuiltinTextUtf8(TextRole::ProductTitle));
  const QString version = QString::fromStdString(BuiltinTextUtf8(TextRole::VersionText));
  setWindowTitle(title + QStringLiteral(" ") + version);
  resize(960, 640);

  homeView_ = new QWebEngineView(this);
  homeView_->setObjectName(QStringLiteral("homeView"));
  homeView_->setHtml(QStringLiteral("<html><head><meta charset=\"utf-8\"><style>"
                                    "body{font-family:'Noto Sans CJK SC',sans-serif;background:#fdf7ee;"
                                    "color:#6b3a1f;text-align:center;padding-top:18%}"
                                    "h1{font-size:42px;margin:0}p{color:#8a6a50}</style></head>"
                                    "<body><h1>%1</h1><p>%2</p></body></html>")
                         .arg(title.toHtmlEscaped(), version.toHtmlEscaped()));
  setCentralWidget(homeView_);

  const int printers = QPrinterInfo::availablePrinterNames().size();
  statusBar()->setObjectName(QStringLiteral("statusBar"));
  statusBar()->showMessage(printers > 0 ? QStringLiteral("打印机：%1 台").arg(printers)
                                        : QStringLiteral("未找到打印机"));
}

}  // namespace qorvel
