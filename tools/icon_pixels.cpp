// Build step: turns a PNG into a C++ header holding its pixels, so the program
// can make its window icon without an image reader (no decoder, no image
// format plugins, nothing read from a file at start-up).
//   icon_pixels IN.png OUT.h NAME
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: icon_pixels IN.png OUT.h NAME\n");
    return 2;
  }
  QImage image(QString::fromLocal8Bit(argv[1]));
  if (image.isNull()) {
    std::fprintf(stderr, "icon_pixels: cannot read %s\n", argv[1]);
    return 1;
  }
  image = image.convertToFormat(QImage::Format_ARGB32);
  const QByteArray name(argv[3]);
  QByteArray text;
  text += "// Made by tools/icon_pixels from " + QByteArray(argv[1]).split('/').last() + "; do not edit.\n";
  text += "#pragma once\n\n#include <cstdint>\n\n";
  text += "inline constexpr int " + name + "Width = " + QByteArray::number(image.width()) + ";\n";
  text += "inline constexpr int " + name + "Height = " + QByteArray::number(image.height()) + ";\n";
  text += "// ARGB, one 32-bit value a pixel, row by row.\n";
  text += "inline constexpr std::uint32_t " + name + "[] = {";
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      text += (x % 8 == 0) ? "\n    " : " ";
      text += "0x" + QByteArray::number(row[x], 16).rightJustified(8, '0') + "u,";
    }
  }
  text += "\n};\n";
  QSaveFile out(QString::fromLocal8Bit(argv[2]));
  if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
    std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
