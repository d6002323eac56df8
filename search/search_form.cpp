#include "search/search_form.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QValidator>
#include <cmath>

#include "search/age_typing.h"
#include "search/history_popup.h"
#include "search/search_layout.h"
#include "service/layout_units.h"
#include "ui/colours.h"
#include "ui/field_edit.h"
#include "ui/platform.h"
#include "ui/rounded_card.h"
#include "ui/spinner.h"
#include "ui/style.h"

namespace {

// Letters and digits only; letters are shown and stored in capitals.
class WordValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    if (!IsAcceptedWordText(input)) return Invalid;
    input = input.toUpper();
    return Acceptable;
  }
};

constexpr CardButtonStyle kChoiceStyle{colours::kUnselectedFill, colours::kChoiceBorder, 6, 15, true,
                                       colours::kTextBright};
constexpr CardButtonStyle kSearchStyle{colours::kPrimaryFill, colours::kPrimaryBorder, 7, 20, true, colours::kWhite};
constexpr CardButtonStyle kShortlistStyle{colours::kUnselectedFill, colours::kChoiceBorder, 11, 13, true,
                                          colours::kPlateGold};

QLabel* makeCaption(QWidget* parent, const QString& name, const QString& text, int y) {
  QLabel* label = MakeLabel(parent, name, text, 14, colours::kTextLabel);
  label->setGeometry(12, y, 358, 20);
  return label;
}

// An age row: its text 8 in from the left; the chosen row on a rounded blue bar.
class AgeRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (selected) {
      p->setPen(Qt::NoPen);
      p->setBrush(Argb(colours::kSelectedFill));
      p->drawRoundedRect(QRectF(option.rect), 4, 4);
    }
    QFont font = option.font;
    if (const QVariant f = index.data(Qt::FontRole); f.isValid()) font = f.value<QFont>();
    p->setFont(font);
    p->setPen(Argb(selected ? colours::kWhite : colours::kTextLabel));
    p->drawText(option.rect.adjusted(8, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
    p->restore();
  }
};

}  // namespace

SearchForm::SearchForm(QWidget* page, TSearchCriteria& criteria, const TPlatform& platform)
    : QObject(page),
      criteria_(criteria),
      SearchPanel(new RoundedCard(page, QStringLiteral("SearchPanel"), colours::kCardFill, colours::kCardBorder, 8)),
      platform_(platform) {
  build();
  history_ = new HistoryPopup(*this, searchword, SearchPanel, criteria_, platform);
  history_->LoadSearchHistory();
}

QString SearchForm::word() const {
  return searchword->text();
}

void SearchForm::searchwordClick() {
  searchword->clear();
  history_->ShowSearchHistoryPopup();
}

void SearchForm::FocusWordIfShown() {
  if (searchword->isVisible()) searchword->setFocus(Qt::OtherFocusReason);
}

void SearchForm::AddSearchHistory(const QString& word, qint32 budget, qint32 accuracy, qint16 maxAge) {
  history_->AddSearchHistory(word, budget, accuracy, maxAge);
}

const QStringList& SearchForm::searchHistory() const {
  return history_->entries();
}

void SearchForm::setPanelGeometry(const QRect& rect) {
  SearchPanel->setGeometry(rect);
}

QSize SearchForm::panelSize() const {
  return SearchPanel->size();
}

void SearchForm::build() {
  QWidget* panel = SearchPanel;
  Label2 = makeCaption(panel, QStringLiteral("Label2"), QStringLiteral("Search word"), 10);

  searchword = new FieldEdit(panel, 2);
  searchword->setObjectName(QStringLiteral("searchword"));
  searchword->setGeometry(12, 30, 358, 36);
  searchword->setMaxLength(kWordMaxLength);
  searchword->setValidator(new WordValidator(searchword));
  searchword->setPlaceholderText(QStringLiteral("YOUR WORD"));
  searchword->setAlignment(Qt::AlignCenter);
  QFont wf = searchword->font();
  wf.setBold(true);
  searchword->setFont(wf);
  SetFontSize(searchword, 20);
  connect(searchword, &QLineEdit::textChanged, this, &SearchForm::searchwordChange);
  connect(searchword, &QLineEdit::returnPressed, this, &SearchForm::searchClicked);
  searchword->installEventFilter(this);

  bgtlbl = makeCaption(panel, QStringLiteral("bgtlbl"), QStringLiteral("Budget"), 74);
  struct Choice {
    const char* card;
    const char* text;
    QString caption;
    void (SearchForm::*handler)();
  };
  const Choice budgets[] = {
      {"Budget1000Card", "B1Text", QStringLiteral("£1000"), &SearchForm::b1000Click},
      {"Budget3000Card", "B3Text", QStringLiteral("£3000"), &SearchForm::b3000Click},
      {"Budget5000Card", "B5Text", QStringLiteral("£5000"), &SearchForm::b5000Click},
      {"BudgetUnlimitedCard", "BUnlimitedText", QStringLiteral("Unlimited"), &SearchForm::bnobudgetClick},
  };
  for (int i = 0; i < 4; ++i) {
    const Choice& c = budgets[i];
    CardButtonStyle style = kChoiceStyle;
    if (i == 3) style.fontSize = 14;
    RoundedCard* card = MakeCardButton(panel, QLatin1String(c.card), QLatin1String(c.text), c.caption, style);
    card->setGeometry(12 + i * 91, 96, 85, 38);
    connect(card, &RoundedCard::clicked, this, c.handler);
    budgetCards_[i] = card;
  }

  Label4 = makeCaption(panel, QStringLiteral("Label4"), QStringLiteral("Vehicle age"), 142);
  AgeCard = new RoundedCard(panel, QStringLiteral("AgeCard"), colours::kInsetFill, colours::kCardBorder, 5);
  AgeCard->setGeometry(12, 164, 358, 155);
  ageList = new QListWidget(AgeCard);
  ageList->setObjectName(QStringLiteral("ageList"));
  ageList->setFrameShape(QFrame::NoFrame);
  ageList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ageList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ageList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  ageList->setUniformItemSizes(true);
  MakeTransparentList(ageList);
  ageList->setItemDelegate(new AgeRowDelegate(ageList));
  connect(ageList, &QListWidget::itemClicked, this, &SearchForm::ageListItemClick);
  connect(ageList, &QListWidget::currentRowChanged, this, &SearchForm::ageListRowChanged);
  KeepFillingParent(ageList, 2);

  Label5 = makeCaption(panel, QStringLiteral("Label5"), QStringLiteral("Accuracy"), 327);
  const Choice accuracies[] = {
      {"AccuracyExactCard", "ExactText", QStringLiteral("Exact"), &SearchForm::exactClick},
      {"AccuracyMediumCard", "MediumText", QStringLiteral("Medium"), &SearchForm::mediumClick},
      {"AccuracyWildCard", "WildText", QStringLiteral("Go Wild!"), &SearchForm::gowildClick},
  };
  for (int i = 0; i < 3; ++i) {
    const Choice& c = accuracies[i];
    RoundedCard* card = MakeCardButton(panel, QLatin1String(c.card), QLatin1String(c.text), c.caption, kChoiceStyle);
    card->setGeometry(12 + i * 121, 349, 115, 38);
    connect(card, &RoundedCard::clicked, this, c.handler);
    accuracyCards_[i] = card;
  }

  SearchButtonCard = MakeCardButton(panel, QStringLiteral("SearchButtonCard"), QStringLiteral("SearchButtonText"),
                                    QStringLiteral("SEARCH"), kSearchStyle);
  SearchButtonCard->setGeometry(12, 399, 358, 48);
  connect(SearchButtonCard, &RoundedCard::clicked, this, &SearchForm::searchClicked);

  ShortlistCard = MakeCardButton(panel, QStringLiteral("ShortlistCard"), QStringLiteral("ShortlistText"),
                                 QStringLiteral("Shortlist"), kShortlistStyle);
  ShortlistCard->setGeometry(242, 6, 128, 22);
  ShortlistCard->setToolTip(QStringLiteral("The plates you keep while comparing (Ctrl+B)"));
  connect(ShortlistCard, &RoundedCard::clicked, this, &SearchForm::shortlistClicked);
  WatchingCard = MakeCardButton(panel, QStringLiteral("WatchingCard"), QStringLiteral("WatchingText"),
                                QStringLiteral("Watching"), kShortlistStyle);
  WatchingCard->setGeometry(218, 72, 152, 22);
  WatchingCard->setToolTip(QStringLiteral("The searches Tarnwick checks for you (Ctrl+J)"));
  connect(WatchingCard, &RoundedCard::clicked, this, &SearchForm::watchingClicked);
  ageList->installEventFilter(this);

  // Reading order for the Tab key: word, budget, vehicle age, accuracy, SEARCH.
  QWidget* previous = searchword;
  for (QWidget* next :
       {static_cast<QWidget*>(budgetCards_[0]), static_cast<QWidget*>(budgetCards_[1]),
        static_cast<QWidget*>(budgetCards_[2]), static_cast<QWidget*>(budgetCards_[3]), static_cast<QWidget*>(ageList),
        static_cast<QWidget*>(accuracyCards_[0]), static_cast<QWidget*>(accuracyCards_[1]),
        static_cast<QWidget*>(accuracyCards_[2]), static_cast<QWidget*>(SearchButtonCard),
        static_cast<QWidget*>(WatchingCard), static_cast<QWidget*>(ShortlistCard)}) {
    QWidget::setTabOrder(previous, next);
    previous = next;
  }
  searchword->setAccessibleName(QStringLiteral("Search word"));
  searchword->setAccessibleDescription(QStringLiteral("The word or name the plate should read as"));
  ageList->setAccessibleName(QStringLiteral("Vehicle age"));
  ageList->setAccessibleDescription(QStringLiteral("The age of the vehicle the plate is for"));
  for (RoundedCard* card : budgetCards_) card->setAccessibleDescription(QStringLiteral("Budget"));
  for (RoundedCard* card : accuracyCards_) card->setAccessibleDescription(QStringLiteral("Accuracy"));
  SearchButtonCard->setAccessibleDescription(QStringLiteral("Search registrations for the word"));
  ShortlistCard->setAccessibleDescription(QStringLiteral("The plates you keep while comparing"));
  WatchingCard->setAccessibleDescription(
      QStringLiteral("The searches Tarnwick checks for new plates and lower prices"));
  ageList->setAccessibleDescription(
      QStringLiteral("The age of the vehicle the plate is for; type its registration to find its row"));
}

// The caption is plain words: a star glyph would make the first frame look up a
// fallback font.
void SearchForm::setShortlistCount(int count) {
  const QString caption = count > 0 ? QStringLiteral("Shortlist (%1)").arg(count) : QStringLiteral("Shortlist");
  CardCaption(ShortlistCard)->setText(caption);
  ShortlistCard->setAccessibleName(count > 0 ? QStringLiteral("Shortlist, %1 %2")
                                                   .arg(count)
                                                   .arg(count == 1 ? QStringLiteral("plate") : QStringLiteral("plates"))
                                             : QStringLiteral("Shortlist"));
}

void SearchForm::setWatchingCount(int watches, int unseen) {
  CardCaption(WatchingCard)
      ->setText(unseen > 0 ? QStringLiteral("Watching \u00B7 %1 new").arg(unseen) : QStringLiteral("Watching"));
  QString name = QStringLiteral("Watching, %1 %2")
                     .arg(watches)
                     .arg(watches == 1 ? QStringLiteral("search") : QStringLiteral("searches"));
  if (unseen > 0) name += QStringLiteral(", %1 new or cheaper").arg(unseen);
  WatchingCard->setAccessibleName(name);
}

bool SearchForm::ageListKeyTyped(QKeyEvent* event) {
  const QString text = event->text();
  if (event->key() == Qt::Key_Backspace) {
    ageTyped_.chop(1);
    ageTypedAt_.start();
    return true;
  }
  if (text.size() != 1 || !(text.at(0).isLetterOrNumber() || text.at(0) == QLatin1Char(' ')) ||
      (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    return false;
  }
  if (!ageTypedAt_.isValid() || ageTypedAt_.elapsed() > kAgeTypingPauseMs) ageTyped_.clear();
  ageTypedAt_.start();
  ageTyped_ += text;
  std::vector<AgeRow> rows;
  rows.reserve(static_cast<size_t>(ageList->count()));
  for (int i = 0; i < ageList->count(); ++i) {
    rows.push_back({ageList->item(i)->text(), ageList->item(i)->data(Qt::UserRole).toString()});
  }
  if (const std::optional<int> row = AgeRowForTyped(ageTyped_, rows, platform_.now().date())) {
    ageList->setCurrentRow(*row);
    ageList->scrollToItem(ageList->item(*row));
  }
  // Typed characters never jump to a row by its first letter: only a whole
  // registration or identifier moves the selection.
  return true;
}

void SearchForm::ShowAgeList(const QByteArray& body) {
  const std::optional<AgeListData> data = ParseAgeList(body);
  if (!data) return;
  ageList->setUpdatesEnabled(false);
  ageList->clear();
  QFont rowFont = ageList->font();
  rowFont.setPixelSize(20);
  for (const AgeRow& row : data->rows) {
    auto* item = new QListWidgetItem(row.label, ageList);
    item->setData(Qt::UserRole, row.code);
    item->setFont(rowFont);
    item->setSizeHint(QSize(0, kAgeRowHeight));
  }
  ageList->setUpdatesEnabled(true);
  if (data->selectedRow >= 0) {
    ageList->setCurrentRow(data->selectedRow);
    ageList->verticalScrollBar()->setValue(data->scrollOffset);
  }
  if (data->maxAge) {
    criteria_.MaxAge = *data->maxAge;
    defaultMaxAge_ = *data->maxAge;
  }
}

void SearchForm::setAgeListLoading(bool loading) {
  if (!loading && !ageSpinner_) return;
  if (!ageSpinner_) {
    ageSpinner_ = new Spinner(AgeCard);
    ageSpinner_->setObjectName(QStringLiteral("ageListSpinner"));
    ageSpinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  ageSpinner_->resize(24, 24);
  ageSpinner_->move((AgeCard->width() - 24) / 2, (AgeCard->height() - 24) / 2);
  ageSpinner_->setVisible(loading);
  ageSpinner_->setSpinning(loading);
  if (loading) ageSpinner_->raise();
}

void SearchForm::ageListRowChanged(int row) {
  // Whatever moved the selection (a click, the keys, a drag, a history pick),
  // the search goes out with the row the list shows.
  if (row >= 0) criteria_.MaxAge = static_cast<qint16>(row - 1);
}

void SearchForm::ageListItemClick(QListWidgetItem* item) {
  if (!item) return;
  ageList->setCurrentItem(item);
  criteria_.MaxAge = static_cast<qint16>(ageList->currentRow() - 1);
}

void SearchForm::b1000Click() {
  criteria_.Budget = 1000;
  ShowCriteriaSelection();
}
void SearchForm::b3000Click() {
  criteria_.Budget = 3000;
  ShowCriteriaSelection();
}
void SearchForm::b5000Click() {
  criteria_.Budget = 5000;
  ShowCriteriaSelection();
}
void SearchForm::bnobudgetClick() {
  criteria_.Budget = kBudgetUnlimited;
  ShowCriteriaSelection();
}
void SearchForm::exactClick() {
  criteria_.Accuracy = 1;
  ShowCriteriaSelection();
}
void SearchForm::mediumClick() {
  criteria_.Accuracy = 2;
  ShowCriteriaSelection();
}
void SearchForm::gowildClick() {
  criteria_.Accuracy = 20;
  ShowCriteriaSelection();
}

void SearchForm::ShowCriteriaSelection() {
  const int budget = BudgetButtonIndex(criteria_.Budget);
  for (int i = 0; i < 4; ++i) {
    budgetCards_[i]->setFill(i == budget ? colours::kSelectedFill : colours::kUnselectedFill);
  }
  const int accuracy = AccuracyButtonIndex(criteria_.Accuracy);
  for (int i = 0; i < 3; ++i) {
    accuracyCards_[i]->setFill(i == accuracy ? colours::kSelectedFill : colours::kUnselectedFill);
  }
}

void SearchForm::searchwordChange(const QString& text) {
  criteria_.Word = text;
}

void SearchForm::SetWord(const QString& text) {
  searchword->setText(FilterWordText(text));
}

void SearchForm::SetSearchFormVisible(bool visible) {
  for (QWidget* w : std::initializer_list<QWidget*>{Label2, bgtlbl, Label4, Label5, searchword, ageList, ShortlistCard,
                                                    WatchingCard}) {
    w->setVisible(visible);
  }
  // The cards stay where they are, behind the results; while covered they are
  // out of the Tab order, so the keyboard never lands on a card no one can see.
  const Qt::FocusPolicy policy = visible ? Qt::TabFocus : Qt::NoFocus;
  for (RoundedCard* card : budgetCards_) card->setFocusPolicy(policy);
  for (RoundedCard* card : accuracyCards_) card->setFocusPolicy(policy);
  SearchButtonCard->setFocusPolicy(policy);
}

void SearchForm::SelectAgeRowFor(qint16 maxAge) {
  if (maxAge >= -1 && maxAge + 1 < ageList->count()) ageList->setCurrentRow(maxAge + 1);
}

QStringList SearchForm::AgeRowTexts() const {
  QStringList rows;
  rows.reserve(ageList->count());
  for (int i = 0; i < ageList->count(); ++i) rows.append(ageList->item(i)->text());
  return rows;
}

void SearchForm::applyLayout(const SearchPageLayout& l) {
  Place(Label2, l.wordCaption);
  Place(searchword, l.wordField);
  Place(bgtlbl, l.budgetCaption);
  for (int i = 0; i < 4; ++i) Place(budgetCards_[i], l.budgetCards[i]);
  Place(Label4, l.ageCaption);
  Place(AgeCard, l.ageCard);
  Place(Label5, l.accuracyCaption);
  for (int i = 0; i < 3; ++i) Place(accuracyCards_[i], l.accuracyCards[i]);
  Place(SearchButtonCard, l.searchButton);
  Place(ShortlistCard, l.shortlistButton);
  SetFontSize(CardCaption(ShortlistCard), l.shortlistFont);
  Place(WatchingCard, l.watchingButton);
  SetFontSize(CardCaption(WatchingCard), l.shortlistFont);

  for (QWidget* caption : std::initializer_list<QWidget*>{Label2, bgtlbl, Label4, Label5}) {
    SetFontSize(caption, l.captionFont);
  }
  SetFontSize(searchword, l.wordFont);
  for (int i = 0; i < 4; ++i) SetFontSize(CardCaption(budgetCards_[i]), i == 3 ? l.unlimitedFont : l.budgetFont);
  for (RoundedCard* card : accuracyCards_) SetFontSize(CardCaption(card), l.accuracyFont);
  SetFontSize(CardCaption(SearchButtonCard), l.searchFont);
  history_->place(l.historyPopup);
}

bool SearchForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ageList && event->type() == QEvent::KeyPress) {
    if (ageListKeyTyped(static_cast<QKeyEvent*>(event))) return true;
  }
  // Only the primary button starts a new word; a right click opens the field's menu.
  if (watched == searchword && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Q_EMIT wordFieldClicked();
  }
  return QObject::eventFilter(watched, event);
}
