#include "ui/theme.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTest>

#include "ui/platform.h"
#include "ui/window_icon.h"

namespace {

// Whether any image format plugin has been loaded into this process. Each test
// runs in a process of its own, so what is loaded is what the test did.
bool ImagePluginsLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return false;
  return maps.readAll().contains("/imageformats/");
}

}  // namespace

// Under the program's theme (every test program runs under it), a window with
// the program's icon and a message box over it read no image file: the icon's
// pixels are built in and the dialog's buttons are plain text.
// (Whether a desktop theme would give dialog buttons icons depends on the
// window system; here, off screen, it would not, so this guards the icon.)
TEST(Theme, MessageBoxesAndTheWindowIconReadNoImage) {
  QApplication::setWindowIcon(WindowIcon());
  QWidget window;
  window.show();
  const std::unique_ptr<QMessageBox> box = MakeMessageBox(&window, QStringLiteral("No internet connection"), true);
  box->show();
  QTest::qWait(20);
  for (QAbstractButton* button : box->buttons()) EXPECT_TRUE(button->icon().isNull());
  EXPECT_FALSE(ImagePluginsLoaded());
}
