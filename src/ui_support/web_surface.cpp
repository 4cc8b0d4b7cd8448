/*
 * Adds to a window a hidden, zero-sized QQuickWidget child that takes no focus or mouse input. It
 * is named so that a second call finds it among the direct children and adds nothing.
 */
#include "ui_support/web_surface.h"

#include <QQuickWidget>
#include <QWidget>

namespace qorvel {

void PrepareForWebContent(QWidget* window) {
  const QString name = QStringLiteral("webSurfaceAnchor");
  if (window->findChild<QQuickWidget*>(name, Qt::FindDirectChildrenOnly) != nullptr) return;
  auto* anchor = new QQuickWidget(window);
  anchor->setObjectName(name);
  anchor->setFocusPolicy(Qt::NoFocus);
  anchor->setAttribute(Qt::WA_TransparentForMouseEvents);
  anchor->setAccessibleName(QStringLiteral("网页区域"));
  anchor->setGeometry(0, 0, 0, 0);
  anchor->hide();
}

}  // namespace qorvel
