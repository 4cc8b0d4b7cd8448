#include "appearance/ui/app_style.h"

#include <QApplication>
#include <QStyleFactory>

namespace qorvel {

void ApplyApplicationStyle(QApplication& app) {
  app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

}  // namespace qorvel
