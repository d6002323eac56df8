#include "ui/theme.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>

#include "ui/colours.h"

namespace {

// Fusion, with buttons in dialogs as plain text: the desktop theme's button
// icons would be read from image files each time a message box is made, only
// to be taken off again.
class ThemeStyle : public QProxyStyle {
 public:
  ThemeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

void ApplyDarkTheme(QApplication& app) {
  Q_INIT_RESOURCE(resources);

  app.setStyle(new ThemeStyle);
  QPalette p;
  p.setColor(QPalette::Window, Argb(colours::kWindow));
  p.setColor(QPalette::WindowText, Argb(colours::kTextLabel));
  p.setColor(QPalette::Base, Argb(colours::kInsetFill));
  p.setColor(QPalette::AlternateBase, Argb(colours::kAlternateBase));
  p.setColor(QPalette::Text, Argb(colours::kTextBright));
  p.setColor(QPalette::PlaceholderText, Argb(colours::kTextDim));
  p.setColor(QPalette::Button, Argb(colours::kUnselectedFill));
  p.setColor(QPalette::ButtonText, Argb(colours::kTextBright));
  p.setColor(QPalette::Highlight, Argb(colours::kSelectedFill));
  p.setColor(QPalette::HighlightedText, Argb(colours::kWhite));
  p.setColor(QPalette::ToolTipBase, Argb(colours::kUnselectedFill));
  p.setColor(QPalette::ToolTipText, Argb(colours::kTextBright));
  p.setColor(QPalette::Link, Argb(colours::kPrimaryBorder));
  p.setColor(QPalette::Disabled, QPalette::Text, Argb(colours::kTextDim));
  p.setColor(QPalette::Disabled, QPalette::WindowText, Argb(colours::kTextDim));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, Argb(colours::kTextDim));
  app.setPalette(p);

  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(14);
  app.setFont(f);
}
