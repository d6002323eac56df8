#include "ui/window_icon.h"

#include <gtest/gtest.h>

#include <QImage>

// The icon built into the program is the packaged 48 x 48 icon, pixel for pixel:
// a changed PNG that the build did not carry over shows here.
TEST(WindowIcon, IsThePackagedIconPixelForPixel) {
  const QIcon icon = WindowIcon();
  ASSERT_FALSE(icon.isNull());
  ASSERT_EQ(icon.availableSizes(), QList<QSize>{QSize(48, 48)});
  const QImage built = icon.pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage packaged =
      QImage(QStringLiteral(TARNWICK_SOURCE_DIR "/packaging/icons/hicolor/48x48/apps/uk.tarnwick.Tarnwick.png"))
          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  ASSERT_FALSE(packaged.isNull());
  EXPECT_EQ(built, packaged);
}
