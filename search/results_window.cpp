// The result list: rows from a search reply, the no-match row and the pages of
// the results pager.
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "app/tform1.h"
#include "app/widgets.h"
#include "search/plate_list.h"
#include "search/result_row.h"
#include "search/search_results.h"

namespace {

const QString kPlainDisclaimer =
    QStringLiteral("Plate graphics are illustrative only. Legal number plate display rules apply.");
const QString kMirrorDisclaimer = QStringLiteral(
    "Mirror symbol: reads as your word in a rear-view mirror.\r\n"
    "Plate graphics are illustrative only. Legal number plate display rules apply.");

}  // namespace

void TForm1::BuildResultPages() {
  searchResults = new QStackedWidget(this);
  searchResults->setObjectName(QStringLiteral("searchResults"));
  searchResults->setAutoFillBackground(true);
  auto* results = new ListPage(QStringLiteral("plateList"), QStringLiteral("ListBox1"),
                               QStringLiteral("SearchResultsDisclaimer"));
  ListBox1 = results->list();
  SearchResultsDisclaimer = results->disclaimer();
  searchResults->addWidget(results);
  auto* debug = new QWidget;
  debug->setObjectName(QStringLiteral("XMLdebug"));
  DataMemo = new QPlainTextEdit(debug);
  DataMemo->setObjectName(QStringLiteral("DataMemo"));
  DataMemo->setReadOnly(true);
  searchResults->addWidget(debug);
  auto* range = new ListPage(QStringLiteral("plateRange"), QStringLiteral("rangeList"),
                             QStringLiteral("RangeResultsDisclaimer"));
  rangeList = range->list();
  RangeResultsDisclaimer = range->disclaimer();
  searchResults->addWidget(range);
}

void TForm1::ConnectRow(ResultRow* row) {
  connect(row, &ResultRow::pressed, this, &TForm1::ResultItemMouseDown);
  connect(row, &ResultRow::released, this, &TForm1::ResultItemMouseUp);
}

void TForm1::ShowSearchResults(const QByteArray& bytes, const SearchRequest& sent) {
  FSearchStatusTimer->stop();
  try {
    const SearchResultData data = ParseSearchResults(bytes, sent, QLocale());
    ListBox1->beginUpdate();
    for (const SearchRowData& d : data.rows) {
      auto* row = new ResultRow;
      row->setRowHeight(52);
      ListBox1->addRow(row);
      row->applyTemplate();
      row->setRowFont(QStringLiteral("Tarnwick"), 36);
      row->setStyleData(QStringLiteral("bigreg.TextSettings.Font.Size"), 36);
      row->setStyleData(QStringLiteral("bigreg.TextSettings.Font.Family"), QStringLiteral("Tarnwick"));
      row->setStyleData(QStringLiteral("bigreg.TextSettings.FontColor"), 0xFF000000u);
      row->setStyleData(QStringLiteral("mark"), d.mark);
      row->setStyleData(QStringLiteral("mark.TextSettings.Font.Size"), 10);
      row->setStyleData(QStringLiteral("count.TextSettings.Font.Size"), 10);
      row->setStyleData(QStringLiteral("bigreg"), d.plateText);
      row->setStyleData(QStringLiteral("emode"), d.source);
      row->setTagString(d.link);
      row->setTagNumber(d.groupSize);
      row->setStyleData(QStringLiteral("count"), d.countText);
      row->setBitmap(SourcePixmap(static_cast<int>(d.icon)));
      BuildResultRightHolder(row, d.lowText, d.highText);
      ConnectRow(row);
      if (d.mirror) AddMirrorBadge(row);
    }
    ListBox1->endUpdate();
    static_cast<ListPage*>(searchResults->widget(0))->setDisclaimerHeight(data.anyMirror ? 42 : 30);
    SearchResultsDisclaimer->setText(data.anyMirror ? kMirrorDisclaimer : kPlainDisclaimer);
    if (data.rows.empty()) AddNoMatchRow();
    ApplyNavigation(Navigate(FNavigation, NavigationEvent::SearchSucceeded));
  } catch (const ServiceError& e) {
    ListBox1->endUpdate();
    ShowMessage(QStringLiteral("Search failed:\r\n") + e.message());
  } catch (const std::exception& e) {
    ListBox1->endUpdate();
    ShowMessage(QStringLiteral("Search failed:\r\n") + QString::fromUtf8(e.what()));
  }
  HideWaitOverlay(false);
}

void TForm1::AddNoMatchRow() {
  auto* row = new ResultRow;
  row->setObjectName(QStringLiteral("NoMatchRow"));
  row->setRowHeight(150);
  row->setSelectable(false);
  ListBox1->addRow(row);
  const int w = ListBox1->width();

  auto* label = new QLabel(row);
  label->setGeometry(12, 10, w - 28, 72);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignCenter);
  SetFontSize(label, 15);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, Argb(0xFFFFFFFF));
  label->setPalette(pal);
  label->setText(QStringLiteral("No matches found.\r\nTry increasing your budget or choosing a wider accuracy setting."));
  label->show();

  const bool canWiden = SearchCriteria.Accuracy < 20 || SearchCriteria.Budget < kBudgetUnlimited;
  RoundedCard* button =
      MakeCardButton(row, QStringLiteral("NoMatchButton"), QStringLiteral("NoMatchButtonText"),
                     canWiden ? QStringLiteral("Widen Search") : QStringLiteral("Try another word"), 0xFF3E4CB8,
                     0xFF6674E8, 7, 16, true, 0xFFFFFFFF);
  button->setGeometry(54, 94, w - 112, 42);
  button->show();
  if (canWiden) {
    connect(button, &RoundedCard::clicked, this, &TForm1::WidenSearchClick);
  } else {
    connect(button, &RoundedCard::clicked, this, &TForm1::TryAnotherWordClick);
  }
}

void TForm1::WidenSearchClick() {
  WidenCriteria(SearchCriteria.Accuracy, SearchCriteria.Budget);
  ShowCriteriaSelection();
  searchBtnClick();
}

void TForm1::TryAnotherWordClick() {
  ApplyNavigation(Navigate(FNavigation, NavigationEvent::TryAnotherWord));
  searchResults->lower();
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (searchword->isVisible()) searchword->setFocus(Qt::OtherFocusReason);
      },
      Qt::QueuedConnection);
}
