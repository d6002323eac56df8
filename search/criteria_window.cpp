// The Search form: word field, budget and accuracy cards, vehicle-age list.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QScrollBar>
#include <QValidator>

#include "app/tform1.h"
#include "app/widgets.h"
#include "search/criteria.h"
#include "service/endpoints.h"
#include "service/http_client.h"

namespace {

constexpr quint32 kSelectedFill = 0xFF3E4CB8;
constexpr quint32 kUnselectedFill = 0xFF292E35;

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

QLabel* makeCaption(QWidget* parent, const char* name, const QString& text, int y) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(12, y, 358, 20);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, Argb(0xFFDDE0E4));
  label->setPalette(pal);
  SetFontSize(label, 14);
  return label;
}

}  // namespace

void TForm1::BuildSearchTab(QWidget* tab) {
  auto* panel = new RoundedCard(tab, QStringLiteral("SearchPanel"), 0xFF181C21, 0xFF3E444C, 8);
  SearchPanel = panel;
  BuildSearchForm(panel);
  tab->installEventFilter(this);
  panel->installEventFilter(this);
}

void TForm1::BuildSearchForm(QWidget* panel) {
  makeCaption(panel, "Label2", QStringLiteral("Search word"), 10);

  searchword = new QLineEdit(panel);
  searchword->setObjectName(QStringLiteral("searchword"));
  searchword->setGeometry(12, 30, 358, 36);
  searchword->setMaxLength(20);
  searchword->setValidator(new WordValidator(searchword));
  searchword->setPlaceholderText(QStringLiteral("YOUR WORD"));
  searchword->setAlignment(Qt::AlignCenter);
  QFont wf = searchword->font();
  wf.setBold(true);
  searchword->setFont(wf);
  SetFontSize(searchword, 20);
  searchword->setStyleSheet(QStringLiteral(
      "QLineEdit { background: #101419; color: #F1F3F5; border: 1px solid #3E444C; border-radius: 6px; }"
      "QLineEdit:focus { border: 1px solid #6674E8; }"));
  connect(searchword, &QLineEdit::textChanged, this, &TForm1::searchwordChange);
  connect(searchword, &QLineEdit::returnPressed, this, &TForm1::searchBtnClick);
  searchword->installEventFilter(this);

  makeCaption(panel, "bgtlbl", QStringLiteral("Budget"), 74);
  struct Choice {
    const char* card;
    const char* text;
    QString caption;
    void (TForm1::*handler)();
  };
  const Choice budgets[] = {
      {"Budget1000Card", "B1Text", QStringLiteral("£1000"), &TForm1::b1000Click},
      {"Budget3000Card", "B3Text", QStringLiteral("£3000"), &TForm1::b3000Click},
      {"Budget5000Card", "B5Text", QStringLiteral("£5000"), &TForm1::b5000Click},
      {"BudgetUnlimitedCard", "BUnlimitedText", QStringLiteral("Unlimited"), &TForm1::bnobudgetClick},
  };
  for (int i = 0; i < 4; ++i) {
    const Choice& c = budgets[i];
    RoundedCard* card = MakeCardButton(panel, QLatin1String(c.card), QLatin1String(c.text), c.caption,
                                       kUnselectedFill, 0xFF505761, 6, i == 3 ? 14 : 15, true, 0xFFF1F3F5);
    card->setGeometry(12 + i * 91, 96, 85, 38);
    connect(card, &RoundedCard::clicked, this, c.handler);
    FBudgetCards.append(card);
  }

  makeCaption(panel, "Label4", QStringLiteral("Vehicle age"), 142);
  auto* ageCard = new RoundedCard(panel, QStringLiteral("AgeCard"), 0xFF101419, 0xFF3E444C, 5);
  ageCard->setGeometry(12, 164, 358, 155);
  ageList = new QListWidget(ageCard);
  ageList->setObjectName(QStringLiteral("ageList"));
  ageList->setFrameShape(QFrame::NoFrame);
  ageList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ageList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ageList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  ageList->setUniformItemSizes(true);
  ageList->setStyleSheet(QStringLiteral(
      "QListWidget { background: transparent; color: #DDE0E4; outline: 0; }"
      "QListWidget::item { padding-left: 8px; }"
      "QListWidget::item:selected { background: #3E4CB8; color: #FFFFFF; border-radius: 4px; }"));
  connect(ageList, &QListWidget::itemClicked, this, &TForm1::ageListItemClick);
  KeepFillingParent(ageList, 2);

  makeCaption(panel, "Label5", QStringLiteral("Accuracy"), 327);
  const Choice accuracies[] = {
      {"AccuracyExactCard", "ExactText", QStringLiteral("Exact"), &TForm1::exactClick},
      {"AccuracyMediumCard", "MediumText", QStringLiteral("Medium"), &TForm1::mediumClick},
      {"AccuracyWildCard", "WildText", QStringLiteral("Go Wild!"), &TForm1::gowildClick},
  };
  for (int i = 0; i < 3; ++i) {
    const Choice& c = accuracies[i];
    RoundedCard* card = MakeCardButton(panel, QLatin1String(c.card), QLatin1String(c.text), c.caption,
                                       kUnselectedFill, 0xFF505761, 6, 15, true, 0xFFF1F3F5);
    card->setGeometry(12 + i * 121, 349, 115, 38);
    connect(card, &RoundedCard::clicked, this, c.handler);
    FAccuracyCards.append(card);
  }

  RoundedCard* search = MakeCardButton(panel, QStringLiteral("SearchButtonCard"), QStringLiteral("SearchButtonText"),
                                       QStringLiteral("SEARCH"), 0xFF3E4CB8, 0xFF6674E8, 7, 20, true, 0xFFFFFFFF);
  search->setGeometry(12, 399, 358, 48);
  connect(search, &RoundedCard::clicked, this, &TForm1::searchBtnClick);
}

void TForm1::LoadAgeData() {
  HttpClient client(FPlatform.scaled(endpoints::kAgeDataTimeouts));
  const HttpResponse response = client.get(FPlatform.baseUrl + QLatin1String(endpoints::kAgeData));
  const std::optional<AgeListData> data = ParseAgeList(response.body);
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
  SearchCriteria.MaxAge = static_cast<qint16>(data->currentIndex);
}

void TForm1::ageListItemClick(QListWidgetItem* item) {
  if (!item) return;
  ageList->setCurrentItem(item);
  SearchCriteria.MaxAge = static_cast<qint16>(ageList->currentRow() - 1);
}

void TForm1::b1000Click() {
  SearchCriteria.Budget = 1000;
  ShowCriteriaSelection();
}
void TForm1::b3000Click() {
  SearchCriteria.Budget = 3000;
  ShowCriteriaSelection();
}
void TForm1::b5000Click() {
  SearchCriteria.Budget = 5000;
  ShowCriteriaSelection();
}
void TForm1::bnobudgetClick() {
  SearchCriteria.Budget = kBudgetUnlimited;
  ShowCriteriaSelection();
}
void TForm1::exactClick() {
  SearchCriteria.Accuracy = 1;
  ShowCriteriaSelection();
}
void TForm1::mediumClick() {
  SearchCriteria.Accuracy = 2;
  ShowCriteriaSelection();
}
void TForm1::gowildClick() {
  SearchCriteria.Accuracy = 20;
  ShowCriteriaSelection();
}

void TForm1::ShowCriteriaSelection() {
  const int budget = BudgetButtonIndex(SearchCriteria.Budget);
  for (int i = 0; i < FBudgetCards.size(); ++i) FBudgetCards[i]->setFill(i == budget ? kSelectedFill : kUnselectedFill);
  const int accuracy = AccuracyButtonIndex(SearchCriteria.Accuracy);
  for (int i = 0; i < FAccuracyCards.size(); ++i) {
    FAccuracyCards[i]->setFill(i == accuracy ? kSelectedFill : kUnselectedFill);
  }
}

void TForm1::searchwordChange(const QString& text) { SearchCriteria.Word = text; }

void TForm1::searchwordClick() {
  searchword->clear();
  ShowSearchHistoryPopup();
}
