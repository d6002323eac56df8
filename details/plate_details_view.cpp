#include "details/plate_details_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include "details/fair_price_band.h"
#include "details/plate_drawing.h"
#include "details/shortlist_store.h"
#include "ui/colours.h"
#include "ui/open_link.h"
#include "ui/page_host.h"
#include "ui/rounded_card.h"
#include "ui/style.h"
#include "valuation/valuation_request.h"

namespace {

constexpr int kDetailsMaxWidth = 560;
constexpr CardButtonStyle kActionStyle{colours::kUnselectedFill, colours::kChoiceBorder, 6, 14, true,
                                       colours::kTextBright};
constexpr CardButtonStyle kShortlistStyle{colours::kPrimaryFill, colours::kPrimaryBorder, 6, 15, true, colours::kWhite};

QLabel* Heading(QWidget* parent, const QString& text) {
  QLabel* label = MakeLabel(parent, QString(), text, 13, colours::kTextMuted, true);
  return label;
}

QLabel* Line(QWidget* parent, const QString& name, quint32 colour, double size = 15) {
  QLabel* label = MakeLabel(parent, name, QString(), size, colour);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

PlateDetailsView::PlateDetailsView(PageHost& host, ShortlistStore& shortlist, QWidget* parent)
    : QWidget(parent), host_(host), shortlist_(shortlist) {
  setObjectName(QStringLiteral("plateDetails"));
  setAutoFillBackground(true);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("PlateDetailsScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A slim bar in the window's colours; the wheel, the keys and the bar scroll.
  scroll_->setStyleSheet(
      QStringLiteral("QScrollArea { background: transparent; }"
                     "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
                     "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 24px; }"
                     "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                     "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
          .arg(QColor::fromRgba(colours::kRaisedBorder).name()));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 8, 6, 6);
  outer->addWidget(scroll_);

  auto* card =
      new RoundedCard(nullptr, QStringLiteral("PlateDetailsCard"), colours::kCardFill, colours::kCardBorder, 8);
  // On a wide window the card keeps a plate-sized column in the middle.
  card->setMaximumWidth(kDetailsMaxWidth);
  scroll_->setWidget(card);
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(14, 8, 14, 10);
  column->setSpacing(5);

  PlateDetailsTitle = MakeLabel(card, QStringLiteral("PlateDetailsTitle"), QString(), 20, colours::kTextBright, true);
  column->addWidget(PlateDetailsTitle);

  column->addWidget(Heading(card, QStringLiteral("How it must be displayed")));
  FrontPlate = new PlateDrawing(PlateDrawing::Side::Front, card);
  FrontPlate->setObjectName(QStringLiteral("FrontPlate"));
  RearPlate = new PlateDrawing(PlateDrawing::Side::Rear, card);
  RearPlate->setObjectName(QStringLiteral("RearPlate"));
  column->addWidget(FrontPlate);
  column->addWidget(RearPlate);
  PlateDetailsMisSpacing = Line(card, QStringLiteral("PlateDetailsMisSpacing"), colours::kDangerText, 14);
  PlateDetailsMisSpacing->setStyleSheet(
      QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 6px; padding: 6px; }")
          .arg(QColor::fromRgba(colours::kDangerFill).name(), QColor::fromRgba(colours::kDangerBorder).name()));
  column->addWidget(PlateDetailsMisSpacing);

  column->addWidget(Heading(card, QStringLiteral("What it is and which vehicles it fits")));
  PlateDetailsFormat = Line(card, QStringLiteral("PlateDetailsFormat"), colours::kTextLabel);
  PlateDetailsFit = Line(card, QStringLiteral("PlateDetailsFit"), colours::kTextGreen);
  column->addWidget(PlateDetailsFormat);
  column->addWidget(PlateDetailsFit);

  column->addWidget(Heading(card, QStringLiteral("What it costs to own")));
  PlateDetailsCost = Line(card, QStringLiteral("PlateDetailsCost"), colours::kTextBright);
  column->addWidget(PlateDetailsCost);
  // Under the cost: the price against its valuation, once that has come.
  PlateDetailsFairPriceBand = new FairPriceBand(card);
  column->addWidget(PlateDetailsFairPriceBand);
  PlateDetailsFairPrice = Line(card, QStringLiteral("PlateDetailsFairPrice"), colours::kTextMuted, 13);
  column->addWidget(PlateDetailsFairPrice);

  column->addStretch(1);

  // The actions stay in view under the card however far it is scrolled.
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("PlateDetailsActions"));
  bar->setMaximumWidth(kDetailsMaxWidth);
  bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* actions = new QVBoxLayout(bar);
  actions->setContentsMargins(0, 6, 0, 0);
  actions->setSpacing(6);
  PlateDetailsShortlistCard = MakeCardButton(bar, QStringLiteral("PlateDetailsShortlistCard"), QString(),
                                             QStringLiteral("Add to shortlist"), kShortlistStyle);
  PlateDetailsOpenListingCard = MakeCardButton(bar, QStringLiteral("PlateDetailsOpenListingCard"), QString(),
                                               QStringLiteral("Open listing"), kActionStyle);
  PlateDetailsCopyCard = MakeCardButton(bar, QStringLiteral("PlateDetailsCopyCard"), QString(),
                                        QStringLiteral("Copy registration"), kActionStyle);
  actions->addWidget(PlateDetailsShortlistCard);
  auto* pair = new QHBoxLayout;
  pair->setSpacing(6);
  pair->addWidget(PlateDetailsOpenListingCard);
  pair->addWidget(PlateDetailsCopyCard);
  actions->addLayout(pair);
  for (RoundedCard* button : {PlateDetailsShortlistCard, PlateDetailsOpenListingCard, PlateDetailsCopyCard}) {
    button->setFixedHeight(38);
    button->setFocusPolicy(Qt::StrongFocus);
  }
  setFocusProxy(PlateDetailsShortlistCard);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(bar, 1);
  row->addStretch();
  outer->addLayout(row);

  connect(PlateDetailsOpenListingCard, &RoundedCard::clicked, this, &PlateDetailsView::OpenListingClick);
  connect(PlateDetailsCopyCard, &RoundedCard::clicked, this, &PlateDetailsView::CopyRegistrationClick);
  connect(PlateDetailsShortlistCard, &RoundedCard::clicked, this, &PlateDetailsView::ShortlistClick);
  connect(&shortlist_, &ShortlistStore::changed, this, &PlateDetailsView::ShowShortlistState);
  // Ctrl+D keeps or drops the plate shown, as a browser bookmarks a page.
  auto* toggle = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this);
  toggle->setContext(Qt::WindowShortcut);
  connect(toggle, &QShortcut::activated, this, &PlateDetailsView::ShortlistClick);
}

void PlateDetailsView::ShowPlate(const PlateData& plate, const QString& word) {
  plate_ = plate;
  details_ = DescribePlate(plate, word, host_.platform().now().date(), QLocale());
  PlateDetailsTitle->setText(details_.registration);
  FrontPlate->setRegistration(details_.registration);
  RearPlate->setRegistration(details_.registration);
  PlateDetailsMisSpacing->setText(details_.misSpacing);
  PlateDetailsMisSpacing->setVisible(!details_.misSpacing.isEmpty());
  PlateDetailsFormat->setText(details_.formatLine);
  PlateDetailsFit->setText(details_.fitLine);
  PlateDetailsFit->setVisible(!details_.fitLine.isEmpty());
  PlateDetailsCost->setText(details_.costLine.isEmpty() ? QStringLiteral("No price given") : details_.costLine);
  PlateDetailsOpenListingCard->setEnabled(!plate.link.trimmed().isEmpty());
  setAccessibleName(details_.accessibleSummary);
  PlateDetailsTitle->setAccessibleName(details_.accessibleSummary);
  ShowShortlistState();
  scroll_->ensureVisible(0, 0);
  AskValuation();
}

void PlateDetailsView::AskValuation() {
  valuation_.cancel();
  figures_.reset();
  PlateDetailsFairPriceBand->hide();
  PlateDetailsFairPrice->clear();
  PlateDetailsFairPrice->hide();
  // Nothing to compare: no price, or no word the plate was found for.
  if (!RowPrice(plate_.lowText, QLocale()) || details_.word.isEmpty()) return;
  PlateDetailsFairPrice->setText(QStringLiteral("Comparing with the valuation\u2026"));
  PlateDetailsFairPrice->show();
  Exchange exchange = ValuationExchange(MakeValuationRequest(details_.registration, details_.word, QLocale()));
  // In the background: no overlay, no message; the details stay usable.
  exchange.caption.clear();
  exchange.background = true;
  exchange.cancellable = true;
  ExchangeSteps steps;
  steps.reply = [this](const QByteArray& body) {
    try {
      ShowValuation(FiguresOf(ParseValuationReply(body)));
    } catch (const std::exception&) {
      ShowValuation(std::nullopt);
    }
  };
  steps.failure = [this](const ServiceFailure&) { ShowValuation(std::nullopt); };
  steps.offline = [this] { ShowValuation(std::nullopt); };
  valuation_ = RunExchange(host_, this, exchange, std::move(steps));
}

void PlateDetailsView::ShowValuation(const std::optional<ValuationFigures>& figures) {
  figures_ = figures;
  const std::optional<double> price = RowPrice(plate_.lowText, QLocale());
  if (!figures || !price) {
    PlateDetailsFairPriceBand->hide();
    PlateDetailsFairPrice->setText(NoValuationLine());
    return;
  }
  const FairPrice fair =
      CompareWithValuation(*price, plate_.icon != SourceIcon::Dvla, *figures, details_.word, QLocale());
  PlateDetailsFairPriceBand->setFairPrice(fair);
  PlateDetailsFairPriceBand->setVisible(true);
  PlateDetailsFairPrice->setText(fair.sentence);
  // A kept plate keeps the figures it was last valued at.
  shortlist_.setValuation(details_.registration, *figures);
}

void PlateDetailsView::hideEvent(QHideEvent* event) {
  // Closed before the valuation came: it is not waited for.
  valuation_.cancel();
  QWidget::hideEvent(event);
}

void PlateDetailsView::ShowShortlistState() {
  const bool kept = shortlist_.contains(details_.registration);
  const QString caption = kept ? QStringLiteral("Remove from shortlist") : QStringLiteral("Add to shortlist");
  CardCaption(PlateDetailsShortlistCard)->setText(caption);
  PlateDetailsShortlistCard->setAccessibleName(caption);
}

void PlateDetailsView::OpenListingClick() {
  OpenPlateLink(host_, plate_.link);
}

void PlateDetailsView::CopyRegistrationClick() {
  QGuiApplication::clipboard()->setText(details_.registration);
}

void PlateDetailsView::ShortlistClick() {
  if (!isVisible() || details_.registration.isEmpty()) return;
  if (shortlist_.contains(details_.registration)) {
    shortlist_.remove(details_.registration);
    return;
  }
  ShortlistEntry entry;
  entry.registration = details_.registration;
  entry.word = details_.word;
  entry.price = plate_.lowText.trimmed();
  entry.source = plate_.icon;
  entry.link = plate_.link.trimmed();
  entry.saved = host_.platform().now().date();
  entry.valuation = figures_;
  shortlist_.add(entry);
}
