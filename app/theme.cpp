#include "app/theme.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>
#include <QStyleFactory>

#include "app/widgets.h"

void ApplyDarkTheme(QApplication& app) {
  Q_INIT_RESOURCE(resources);
  QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/tarnwick-plate.ttf"));

  app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QPalette p;
  p.setColor(QPalette::Window, Argb(0xFF0F1216));
  p.setColor(QPalette::WindowText, Argb(0xFFDDE0E4));
  p.setColor(QPalette::Base, Argb(0xFF101419));
  p.setColor(QPalette::AlternateBase, Argb(0xFF161A1F));
  p.setColor(QPalette::Text, Argb(0xFFF1F3F5));
  p.setColor(QPalette::PlaceholderText, Argb(0xFF6A717B));
  p.setColor(QPalette::Button, Argb(0xFF292E35));
  p.setColor(QPalette::ButtonText, Argb(0xFFF1F3F5));
  p.setColor(QPalette::Highlight, Argb(0xFF3E4CB8));
  p.setColor(QPalette::HighlightedText, Argb(0xFFFFFFFF));
  p.setColor(QPalette::ToolTipBase, Argb(0xFF292E35));
  p.setColor(QPalette::ToolTipText, Argb(0xFFF1F3F5));
  p.setColor(QPalette::Link, Argb(0xFF6674E8));
  p.setColor(QPalette::Disabled, QPalette::Text, Argb(0xFF6A717B));
  p.setColor(QPalette::Disabled, QPalette::WindowText, Argb(0xFF6A717B));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, Argb(0xFF6A717B));
  app.setPalette(p);

  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(14);
  app.setFont(f);
}
