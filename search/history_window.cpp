// The search history: saved searches and the pop-up under the word field.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>

#include "app/tform1.h"
#include "app/widgets.h"
#include "search/history.h"

namespace {
QString historyPath(const QString& documentsDir) {
  return documentsDir.isEmpty() ? QString() : QDir(documentsDir).filePath(SearchHistoryFileName());
}
}  // namespace

void TForm1::LoadSearchHistory() {
  const QString path = historyPath(FPlatform.documentsDir);
  FSearchHistory = path.isEmpty() ? QStringList() : LoadSearchHistoryFile(path, QLocale());
}

void TForm1::SaveSearchHistory() {
  const QString path = historyPath(FPlatform.documentsDir);
  if (!path.isEmpty()) SaveSearchHistoryFile(path, FSearchHistory);
}

void TForm1::BuildSearchHistoryPopup() {
  FSearchHistoryPopup = new RoundedCard(SearchPanel, QStringLiteral("SearchHistoryPopup"), 0xFF292E35, 0xFF505761, 6);
  FSearchHistoryPopup->setGeometry(searchword->x(), searchword->y() + searchword->height() + 2, searchword->width(),
                                   0);
  FSearchHistoryPopup->hide();
  FSearchHistoryList = new QListWidget(FSearchHistoryPopup);
  FSearchHistoryList->setObjectName(QStringLiteral("SearchHistoryList"));
  FSearchHistoryList->setFrameShape(QFrame::NoFrame);
  FSearchHistoryList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FSearchHistoryList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FSearchHistoryList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  FSearchHistoryList->setSelectionMode(QAbstractItemView::NoSelection);
  FSearchHistoryList->setStyleSheet(QStringLiteral("QListWidget { background: transparent; outline: 0; }"));
  KeepFillingParent(FSearchHistoryList, 2);
}

void TForm1::AddSearchHistory(const QString& word, qint32 budget, qint32 accuracy, qint16 maxAge) {
  const QString entry = MakeHistoryEntry(word, budget, accuracy, maxAge, QLocale());
  if (!AddHistoryEntry(FSearchHistory, entry)) return;
  SaveSearchHistory();
  FSearchHistoryPopup->hide();
}

QStringList TForm1::AgeRowTexts() const {
  QStringList rows;
  for (int i = 0; i < ageList->count(); ++i) rows.append(ageList->item(i)->text());
  return rows;
}

void TForm1::ShowSearchHistoryPopup() {
  FSearchHistoryList->clear();
  const QStringList ages = AgeRowTexts();
  const int width = FSearchHistoryPopup->width() - 4;
  for (const QString& entry : FSearchHistory) {
    auto* item = new QListWidgetItem(FSearchHistoryList);
    item->setData(Qt::UserRole, entry);
    item->setSizeHint(QSize(width, kHistoryRowHeight));
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("SearchHistoryRow"));

    RoundedCard* text = MakeCardButton(row, QStringLiteral("SearchHistoryText"), QStringLiteral("SearchHistoryLabel"),
                                       HistoryEntryLabel(entry, SearchCriteria, ages, QLocale()), 0x00000000,
                                       0x00000000, 0, 13, false, 0xFFDDE0E4);
    text->setProperty("key", entry);
    if (auto* label = text->findChild<QLabel*>()) {
      label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      label->setIndent(12);
    }
    text->setGeometry(0, 0, width - 26, kHistoryRowHeight);
    // Queued: the handlers rebuild or hide the list this row lives in.
    connect(
        text, &RoundedCard::clicked, this, [this, t = QPointer<QObject>(text)] { SearchHistoryItemClick(t.data()); },
        Qt::QueuedConnection);

    RoundedCard* remove = MakeCardButton(row, QStringLiteral("SearchHistoryDelete"), QStringLiteral("SearchHistoryX"),
                                         QStringLiteral("\u00D7"), 0xFF292E35, 0xFF6A717B, 4, 12, false, 0xFFB8BDC5);
    remove->setProperty("key", entry);
    remove->setGeometry(width - 26, 8, 22, kHistoryRowHeight - 16);
    connect(
        remove, &RoundedCard::clicked, this,
        [this, r = QPointer<QObject>(remove)] { SearchHistoryDeleteClick(r.data()); }, Qt::QueuedConnection);
    FSearchHistoryList->setItemWidget(item, row);
  }
  const int n = static_cast<int>(FSearchHistory.size());
  FSearchHistoryPopup->resize(FSearchHistoryPopup->width(), HistoryPopupHeight(n));
  FSearchHistoryPopup->setVisible(n > 0);
  if (n > 0) FSearchHistoryPopup->raise();
}

void TForm1::SearchHistoryItemClick(QObject* sender) {
  if (!sender) return;
  const HistoryEntry e = ParseHistoryEntry(sender->property("key").toString(), SearchCriteria);
  searchword->setText(e.word);
  SearchCriteria.Budget = e.budget;
  SearchCriteria.Accuracy = e.accuracy;
  SearchCriteria.MaxAge = e.maxAge;
  if (e.maxAge >= -1 && e.maxAge + 1 < ageList->count()) ageList->setCurrentRow(e.maxAge + 1);
  ShowCriteriaSelection();
  FSearchHistoryPopup->hide();
  searchword->setFocus(Qt::OtherFocusReason);
}

void TForm1::SearchHistoryDeleteClick(QObject* sender) {
  if (!sender) return;
  const QString key = sender->property("key").toString();
  qsizetype at = 0;
  while (at < FSearchHistory.size() && FSearchHistory.at(at).compare(key, Qt::CaseInsensitive) != 0) ++at;
  if (at >= FSearchHistory.size()) return;
  FSearchHistory.removeAt(at);
  SaveSearchHistory();
  ShowSearchHistoryPopup();
}
