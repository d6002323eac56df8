#include "trading/trading_widgets.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollBar>
#include <QValidator>
#include <cmath>

#include "trading/trading_layout.h"
#include "ui/colours.h"
#include "ui/field_edit.h"
#include "service/layout_units.h"
#include "ui/style.h"

namespace {

class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = QLocale().toUpper(input);
    return Acceptable;
  }
};

constexpr CardButtonStyle kRowEditStyle{colours::kUnselectedFill, colours::kChoiceBorder, 6, 13, true,
                                        colours::kTextBright};
constexpr CardButtonStyle kRowDeleteStyle{colours::kDangerFill, colours::kDangerBorder, 6, 13, true,
                                          colours::kDangerText};
constexpr int kRowRightPart = 142;

}  // namespace

SectionTitle::SectionTitle(QWidget* parent, const QString& name) : QLabel(parent) {
  setObjectName(name);
  setTextFormat(Qt::PlainText);
  setCursor(Qt::PointingHandCursor);
}

void SectionTitle::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLabel::mousePressEvent(event);
    return;
  }
  pressed_ = true;
  event->accept();
}

void SectionTitle::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressed_ || event->button() != Qt::LeftButton) {
    QLabel::mouseReleaseEvent(event);
    return;
  }
  pressed_ = false;
  event->accept();
  if (rect().contains(event->position().toPoint())) Q_EMIT clicked();
}

TradingScrollArea::TradingScrollArea(QWidget* parent, const QString& name)
    : QScrollArea(parent), drag_(verticalScrollBar()) {
  setObjectName(name);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(false);
  auto* content = new QWidget;
  content->setObjectName(name + QStringLiteral("Content"));
  setWidget(content);
  viewport()->setAutoFillBackground(false);
  content->setAutoFillBackground(false);
  content->installEventFilter(this);
  verticalScrollBar()->setSingleStep(26);
}

void TradingScrollArea::setContentSize(int width, int height) {
  widget()->resize(width, height);
  // The range is set now, not when the content's resize event arrives (a hidden
  // tab gets it only when shown), so that a scroll right after a layout lands.
  const int visible = viewport()->height();
  verticalScrollBar()->setPageStep(visible);
  verticalScrollBar()->setRange(0, std::max(0, height - visible));
}

int TradingScrollArea::scrollY() const {
  return verticalScrollBar()->value();
}

void TradingScrollArea::scrollTo(int y) {
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(y);
}

bool TradingScrollArea::eventFilter(QObject* watched, QEvent* event) {
  // Presses that no field or button took reach the content; so do the moves that
  // follow them. They are the drag's, and go no further.
  if (watched == widget() && drag_.handle(event)) return true;
  return QScrollArea::eventFilter(watched, event);
}

TraderPlateRow::TraderPlateRow(QWidget* card, const TraderPlate& plate)
    : RoundedCard(card, QStringLiteral("TraderPlateRow"), colours::kTraderRowFill, colours::kCardBorder, 6),
      plate_(plate) {
  title_ = MakeLabel(this, QStringLiteral("TraderPlateTitle"), plate.vrm + QStringLiteral("    \u00A3") + plate.price,
                     16, colours::kTextBright);
  status_ = MakeLabel(this, QStringLiteral("TraderPlateStatus"), plate.status, 12, colours::kTextHint);
  for (QLabel* line : {title_, status_}) line->setAttribute(Qt::WA_TransparentForMouseEvents);
  edit_ = MakeCardButton(this, QStringLiteral("TraderPlateEdit"), QStringLiteral("TraderPlateEditText"),
                         QStringLiteral("Edit"), kRowEditStyle);
  delete_ = MakeCardButton(this, QStringLiteral("TraderPlateDelete"), QStringLiteral("TraderPlateDeleteText"),
                           QStringLiteral("Delete"), kRowDeleteStyle);
}

void TraderPlateRow::resizeEvent(QResizeEvent* event) {
  RoundedCard::resizeEvent(event);
  const int right = width() - kRowRightPart;
  edit_->setGeometry(right + 4, 14, 58, 30);
  delete_->setGeometry(right + 70, 14, 64, 30);
  const int textWidth = std::max(0, right - 10 - 6);
  title_->setGeometry(10, 5, textWidth, 24);
  status_->setGeometry(10, 29, textWidth, 18);
}

QLabel* MakeFieldLabel(QWidget* parent, const QString& name, const QString& text, int top) {
  QLabel* label = MakeLabel(parent, name, text, 14, colours::kTextLabel);
  label->setGeometry(14, top, 100, 18);
  return label;
}

QLineEdit* MakeField(QWidget* parent, const QString& name, const QString& prompt, int top) {
  auto* field = new FieldEdit(parent);
  field->setObjectName(name);
  field->setPlaceholderText(prompt);
  field->setGeometry(14, top, 100, 34);
  SetFontSize(field, 14);
  return field;
}

void StyleCardTitle(QLabel* title, int top) {
  QFont f = title->font();
  f.setBold(true);
  title->setFont(f);
  SetFontSize(title, 18);
  SetTextColour(title, colours::kTextBright);
  title->setGeometry(14, top, 100, 22);
}

void UpperCaseAsTyped(QLineEdit* field) {
  field->setValidator(new UpperCaseValidator(field));
}

void FitCaptionToCard(RoundedCard* card, double fontSize) {
  QLabel* caption = CardCaption(card);
  if (!caption) return;
  const double size = FittingFontSize(caption->font(), caption->text(), card->width() - 12, fontSize, 10, 0.5);
  if (size != FontSizeOf(caption)) SetFontSize(caption, size);
}

void PlaceSpan(QWidget* widget, const HSpan& span) {
  widget->setGeometry(Px(span.x), widget->y(), Px(span.width), widget->height());
}
