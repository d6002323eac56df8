#include "valuation/valuation_page.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGestureEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QWheelEvent>
#include <cmath>

#include "service/layout_units.h"
#include "ui/colours.h"
#include "ui/field_edit.h"
#include "ui/drag_scroll.h"
#include "ui/page_host.h"
#include "ui/rounded_card.h"
#include "ui/style.h"
#include "valuation/valuation_layout.h"

namespace {

constexpr CardButtonStyle kValuationButtonStyle{colours::kPrimaryFill, colours::kPrimaryBorder, 7, 16, true,
                                                colours::kWhite};
constexpr CardButtonStyle kSuggestButtonStyle{colours::kUnselectedFill, colours::kSecondaryBorder, 7, 16, false,
                                              colours::kTextBright};

constexpr int kHeadlineFontSize = 17;
constexpr int kSmallHeadlineFontSize = 14;  // two lines of it fit the headline's 34
constexpr int kEstimateFontSize = 14;
constexpr int kSmallEstimateFontSize = 10;

// Pixels the content moves for one notch of a mouse wheel, per scrolled line.
constexpr double kWheelLinePixels = 20;

// Places a control, or hides it when the layout leaves it no height.
void placeOrHide(QWidget* w, const QRectF& r) {
  const bool shown = r.height() > 0;
  if (shown) Place(w, r);
  w->setVisible(shown);
}

QLineEdit* makeEntry(QWidget* parent, const QString& name, const QString& prompt, const QRect& geometry) {
  auto* edit = new FieldEdit(parent);
  edit->setObjectName(name);
  edit->setPlaceholderText(prompt);
  edit->setGeometry(geometry);
  QFont f = edit->font();
  f.setBold(true);
  edit->setFont(f);
  SetFontSize(edit, 16);
  return edit;
}

RoundedCard* makeTextCard(QWidget* parent, const QString& name, const QRect& geometry) {
  auto* card = new RoundedCard(parent, name, colours::kCardFill, colours::kCardBorder, 8);
  card->setGeometry(geometry);
  return card;
}

QLabel* makeCardTitle(QWidget* card, const QString& name, const QString& text, int x) {
  QLabel* title = MakeLabel(card, name, text, 14, colours::kTextLabel, true);
  title->setGeometry(x, 7, card->width() - 2 * x, 20);
  return title;
}

// A read-only text panel: wrapped plain text, no scroll bars, drawn on its card.
QPlainTextEdit* makeMemo(QWidget* card, const QString& name, const QRect& geometry) {
  auto* memo = new QPlainTextEdit(card);
  memo->setObjectName(name);
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setFrameShape(QFrame::NoFrame);
  memo->setFocusPolicy(Qt::ClickFocus);
  memo->document()->setDocumentMargin(0);
  SetFontSize(memo, 13);
  QPalette pal = memo->palette();
  pal.setColor(QPalette::Base, Argb(colours::kCardFill));
  pal.setColor(QPalette::Text, Argb(colours::kTextField));
  memo->setPalette(pal);
  memo->setGeometry(geometry);
  return memo;
}

// The largest whole size from `largest` down to `smallest` at which the label's
// text fits its width; `smallest` when none does.
int fittingFontSize(const QLabel* label, int largest, int smallest) {
  return static_cast<int>(FittingFontSize(label->font(), label->text(), label->width(), largest, smallest));
}

QLabel* makeEstimate(QWidget* card, const QString& name, const QString& text, int x) {
  QLabel* label = MakeLabel(card, name, text, kEstimateFontSize, colours::kTextGreen, true);
  label->setAlignment(Qt::AlignCenter);
  label->setGeometry(x, 82, 108, 32);
  return label;
}

}  // namespace

ValuationPage::~ValuationPage() = default;

ValuationPage::ValuationPage(PageHost& host) : host_(host) {
  setObjectName(QStringLiteral("Valuation"));

  ValuationViewport = new QWidget(this);
  ValuationViewport->setObjectName(QStringLiteral("ValuationViewport"));
  ValuationViewport->setAttribute(Qt::WA_AcceptTouchEvents);
  ValuationViewport->grabGesture(Qt::PanGesture);
  ValuationViewport->installEventFilter(this);
  drag_ = std::make_unique<DragScroll>(
      [this] { return static_cast<double>(FValuationScrollY); },
      [this](double from, double dy) { MoveValuationContent(PanValuationScroll(static_cast<float>(from), dy)); },
      ValuationViewport);

  ValuationContent = new QWidget(ValuationViewport);
  ValuationContent->setObjectName(QStringLiteral("ValuationContent"));
  ValuationContent->setGeometry(0, 0, 394, 760);

  BuildInputCard();
  BuildResultCard();
  BuildTextCards();
}

void ValuationPage::BuildInputCard() {
  Rectangle1 =
      new RoundedCard(ValuationContent, QStringLiteral("Rectangle1"), colours::kRaisedFill, colours::kRaisedBorder, 10);
  Rectangle1->setGeometry(8, 8, 378, 156);
  ValuationTitle = MakeLabel(Rectangle1, QStringLiteral("ValuationTitle"), QStringLiteral("Valuation lookup"), 17,
                             colours::kTextBright, true);
  ValuationTitle->setGeometry(14, 9, 350, 24);
  Platelabel =
      MakeLabel(Rectangle1, QStringLiteral("Platelabel"), QStringLiteral("Registration"), 13, colours::kTextField);
  Platelabel->setGeometry(14, 37, 165, 18);
  Wordlabel =
      MakeLabel(Rectangle1, QStringLiteral("Wordlabel"), QStringLiteral("Word or name"), 13, colours::kTextField);
  Wordlabel->setGeometry(194, 37, 165, 18);

  valuationPlateEdit =
      makeEntry(Rectangle1, QStringLiteral("valuationPlateEdit"), QStringLiteral("e.g. KIM 1"), QRect(14, 57, 165, 34));
  valuationWordEdit =
      makeEntry(Rectangle1, QStringLiteral("valuationWordEdit"), QStringLiteral("e.g. KIM"), QRect(194, 57, 165, 34));
  connect(valuationPlateEdit, &QLineEdit::textChanged, this, [this] { valuationEditChange(valuationPlateEdit); });
  connect(valuationWordEdit, &QLineEdit::textChanged, this, [this] { valuationEditChange(valuationWordEdit); });
  // On the desktop, Enter in either entry asks for the valuation as the button does.
  connect(valuationPlateEdit, &QLineEdit::returnPressed, this, &ValuationPage::valuationButtonClick);
  connect(valuationWordEdit, &QLineEdit::returnPressed, this, &ValuationPage::valuationButtonClick);

  valuationButtonCard =
      MakeCardButton(Rectangle1, QStringLiteral("valuationButtonCard"), QStringLiteral("valuationButtonText"),
                     QStringLiteral("Get valuation"), kValuationButtonStyle);
  valuationButtonCard->setGeometry(14, 105, 225, 39);
  connect(valuationButtonCard, &RoundedCard::clicked, this, &ValuationPage::valuationButtonClick);
  SuggestCard = MakeCardButton(Rectangle1, QStringLiteral("SuggestCard"), QStringLiteral("SuggestText"),
                               QStringLiteral("Suggest"), kSuggestButtonStyle);
  SuggestCard->setGeometry(249, 105, 110, 39);
  connect(SuggestCard, &RoundedCard::clicked, this, &ValuationPage::valuationSuggestClick);
}

void ValuationPage::BuildResultCard() {
  Rectangle2 =
      new RoundedCard(ValuationContent, QStringLiteral("Rectangle2"), colours::kRaisedFill, colours::kRaisedBorder, 10);
  Rectangle2->setGeometry(8, 174, 378, 128);
  valuationResultLabel =
      MakeLabel(Rectangle2, QStringLiteral("valuationResultLabel"), QStringLiteral("Enter a plate to get a valuation"),
                kHeadlineFontSize, colours::kTextBright, true);
  valuationResultLabel->setAlignment(Qt::AlignCenter);
  valuationResultLabel->setGeometry(16, 15, 346, 34);
  EstimateHint = MakeLabel(Rectangle2, QStringLiteral("EstimateHint"),
                           QStringLiteral("Low, mid and high estimated values"), 12, colours::kTextHint);
  EstimateHint->setAlignment(Qt::AlignCenter);
  EstimateHint->setGeometry(16, 48, 346, 18);
  valuationLowLbl = makeEstimate(Rectangle2, QStringLiteral("valuationLowLbl"), QStringLiteral("Low\r\n-"), 16);
  valuationMidLbl = makeEstimate(Rectangle2, QStringLiteral("valuationMidLbl"), QStringLiteral("Mid\r\n-"), 135);
  valuationHighLbl = makeEstimate(Rectangle2, QStringLiteral("valuationHighLbl"), QStringLiteral("High\r\n-"), 254);
}

void ValuationPage::BuildTextCards() {
  DetailsCard = makeTextCard(ValuationContent, QStringLiteral("DetailsCard"), QRect(8, 312, 378, 230));
  DetailsTitle = makeCardTitle(DetailsCard, QStringLiteral("DetailsTitle"), QStringLiteral("Valuation details"), 12);
  valuationDetailsMemo = makeMemo(DetailsCard, QStringLiteral("valuationDetailsMemo"), QRect(10, 30, 358, 190));

  MarketCard = makeTextCard(ValuationContent, QStringLiteral("MarketCard"), QRect(8, 552, 184, 118));
  MarketTitle = makeCardTitle(MarketCard, QStringLiteral("MarketTitle"), QStringLiteral("Market"), 10);
  valuationMarketMemo = makeMemo(MarketCard, QStringLiteral("valuationMarketMemo"), QRect(8, 28, 168, 80));

  ScoreCard = makeTextCard(ValuationContent, QStringLiteral("ScoreCard"), QRect(202, 552, 184, 118));
  ScoreTitle = makeCardTitle(ScoreCard, QStringLiteral("ScoreTitle"), QStringLiteral("Score"), 10);
  valuationScoreMemo = makeMemo(ScoreCard, QStringLiteral("valuationScoreMemo"), QRect(8, 28, 168, 80));
}

void ValuationPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ValuationViewport->setGeometry(rect());
  ApplyLayout();
}

void ValuationPage::ApplyLayout() {
  const double V = ValuationViewport->width();
  const double Hv = ValuationViewport->height();
  if (V <= 0 || Hv <= 0) return;
  const ValuationLayout l = ComputeValuationLayout(V, Hv);
  ValuationContent->setGeometry(0, Px(FValuationScrollY), Px(l.content.width()), Px(l.content.height()));

  Place(Rectangle1, l.inputCard);
  Place(ValuationTitle, l.title);
  Place(Platelabel, l.plateLabel);
  Place(Wordlabel, l.wordLabel);
  Place(valuationPlateEdit, l.plateEdit);
  Place(valuationWordEdit, l.wordEdit);
  Place(valuationButtonCard, l.valuationButton);
  Place(SuggestCard, l.suggestButton);

  Place(Rectangle2, l.resultCard);
  Place(valuationResultLabel, l.resultLabel);
  Place(EstimateHint, l.estimateHint);
  Place(valuationLowLbl, l.lowLabel);
  Place(valuationMidLbl, l.midLabel);
  Place(valuationHighLbl, l.highLabel);

  Place(DetailsCard, l.detailsCard);
  Place(DetailsTitle, l.detailsTitle);
  placeOrHide(valuationDetailsMemo, l.detailsMemo);
  for (auto [card, cardRect] : {std::pair{MarketCard, l.marketCard}, std::pair{ScoreCard, l.scoreCard}}) {
    if (l.lowerCardsShown) Place(card, cardRect);
    card->setVisible(l.lowerCardsShown);
  }
  Place(MarketTitle, l.marketTitle);
  placeOrHide(valuationMarketMemo, l.marketMemo);
  Place(ScoreTitle, l.scoreTitle);
  placeOrHide(valuationScoreMemo, l.scoreMemo);
  FitValuationTexts();
}

// The service's values are shown whole: a headline or an estimate too wide for
// its label is set smaller, and a headline that still does not fit takes two lines.
void ValuationPage::FitValuationTexts() {
  const int headline = fittingFontSize(valuationResultLabel, kHeadlineFontSize, kSmallHeadlineFontSize);
  SetFontSize(valuationResultLabel, headline);
  const bool fits = FittingFontSize(valuationResultLabel->font(), valuationResultLabel->text(),
                                    valuationResultLabel->width(), headline, headline - 1) == headline;
  valuationResultLabel->setWordWrap(!fits);
  for (QLabel* estimate : {valuationLowLbl, valuationMidLbl, valuationHighLbl}) {
    SetFontSize(estimate, fittingFontSize(estimate, kEstimateFontSize, kSmallEstimateFontSize));
  }
}

// ---- moving the content ------------------------------------------------------

void ValuationPage::MoveValuationContent(float offset) {
  FValuationScrollY = offset;
  ValuationContent->move(ValuationContent->x(), Px(FValuationScrollY));
}

bool ValuationPage::valuationLayoutGesture(QGestureEvent* event) {
  auto* pan = static_cast<QPanGesture*>(event->gesture(Qt::PanGesture));
  if (!pan) {
    // Left for whoever else wants them.
    for (QGesture* gesture : event->gestures()) event->ignore(gesture);
    return false;
  }
  // The content follows the finger: each pan event moves it by the distance the
  // touch travelled since the previous one.
  MoveValuationContent(PanValuationScroll(FValuationScrollY, pan->delta().y()));
  event->accept(pan);
  return true;
}

bool ValuationPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched != ValuationViewport) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Gesture:
      return valuationLayoutGesture(static_cast<QGestureEvent*>(event));
    // Presses reach the viewport only from parts of the content that take no
    // click themselves (card backgrounds, captions, the space between cards):
    // the buttons, entries and memos keep theirs.
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
      if (drag_->handle(event)) {
        event->accept();
        return true;
      }
      return false;
    case QEvent::Wheel: {
      // Touchpads report pixels; a wheel reports notches of 120.
      auto* wheel = static_cast<QWheelEvent*>(event);
      const double dy = !wheel->pixelDelta().isNull()
                            ? wheel->pixelDelta().y()
                            : wheel->angleDelta().y() / 120.0 * QApplication::wheelScrollLines() * kWheelLinePixels;
      MoveValuationContent(PanValuationScroll(FValuationScrollY, dy));
      wheel->accept();
      return true;
    }
    default:
      return QWidget::eventFilter(watched, event);
  }
}

