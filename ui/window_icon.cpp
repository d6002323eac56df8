#include "ui/window_icon.h"

#include <QImage>
#include <QPixmap>

#include "window_icon_pixels.h"

QIcon WindowIcon() {
  // The image reads the pixels where they lie; the pixmap made from it is the
  // icon's own copy.
  const QImage image(reinterpret_cast<const uchar*>(kWindowIconPixels), kWindowIconPixelsWidth, kWindowIconPixelsHeight,
                     kWindowIconPixelsWidth * 4, QImage::Format_ARGB32);
  return QIcon(QPixmap::fromImage(image));
}
