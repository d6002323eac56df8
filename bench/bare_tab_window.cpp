// A bare Qt Widgets window, 394 x 566, with four labelled tabs: the yardstick
// the product's start-up is compared with.
#include <QApplication>
#include <QLabel>
#include <QTabWidget>

#include "bench/quit_after.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTabWidget tabs;
  tabs.setWindowTitle(QStringLiteral("Bare"));
  for (const char* name : {"Search", "Dictionary", "Valuation", "Trading"}) {
    tabs.addTab(new QLabel(QLatin1String(name)), QLatin1String(name));
  }
  tabs.resize(394, 566);
  tabs.show();
  QuitAfterIfAsked();
  return QApplication::exec();
}
