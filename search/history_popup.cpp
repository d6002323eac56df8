#include "search/history_popup.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <cmath>

#include "search/history.h"
#include "search/search_form.h"
#include "ui/colours.h"
#include "ui/platform.h"
#include "ui/rounded_card.h"
#include "ui/style.h"

namespace {
QString historyPath(const QString& documentsDir) {
  return documentsDir.isEmpty() ? QString() : QDir(documentsDir).filePath(SearchHistoryFileName());
}

constexpr CardButtonStyle kEntryStyle{0x00000000, 0x00000000, 0, 13, false, colours::kTextLabel};
constexpr CardButtonStyle kRemoveStyle{colours::kUnselectedFill, colours::kPopupCloseBorder, 4, 12, false,
                                       colours::kPopupCloseText};
}  // namespace

HistoryPopup::HistoryPopup(SearchForm& form, QLineEdit* word, QWidget* panel, TSearchCriteria& criteria,
                           const TPlatform& platform)
    : QObject(&form), form_(form), word_(word), criteria_(criteria), platform_(platform) {
  FSearchHistoryPopup =
      new RoundedCard(panel, QStringLiteral("SearchHistoryPopup"), colours::kUnselectedFill, colours::kPopupBorder, 6);
  FSearchHistoryPopup->setGeometry(word->x(), word->y() + word->height() + 2, word->width(), 0);
  FSearchHistoryPopup->hide();
  FSearchHistoryList = new QListWidget(FSearchHistoryPopup);
  FSearchHistoryList->setObjectName(QStringLiteral("SearchHistoryList"));
  FSearchHistoryList->setFrameShape(QFrame::NoFrame);
  FSearchHistoryList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FSearchHistoryList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FSearchHistoryList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  FSearchHistoryList->setSelectionMode(QAbstractItemView::NoSelection);
  MakeTransparentList(FSearchHistoryList);
  FSearchHistoryList->setFocusPolicy(Qt::NoFocus);
  FSearchHistoryList->setAccessibleName(QStringLiteral("Recent searches"));
  KeepFillingParent(FSearchHistoryList, 2);
  word_->installEventFilter(this);
}

RoundedCard* HistoryPopup::EntryCard(int index) const {
  return index >= 0 && index < entryCards_.size() ? entryCards_.at(index) : nullptr;
}

void HistoryPopup::Highlight(int index) {
  if (RoundedCard* old = EntryCard(highlight_)) old->setFill(0x00000000);
  highlight_ = index;
  if (RoundedCard* card = EntryCard(index)) {
    card->setFill(colours::kSelectedFill);
    FSearchHistoryList->scrollToItem(FSearchHistoryList->item(index));
  }
}

bool HistoryPopup::eventFilter(QObject* watched, QEvent* event) {
  if (watched != word_ || !FSearchHistoryPopup->isVisible()) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Esc closes the open pop-up rather than stepping back in the window.
    event->accept();
    return true;
  }
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const int count = FSearchHistoryList->count();
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Down:
      Highlight(std::min(highlight_ + 1, count - 1));
      return true;
    case Qt::Key_Up:
      Highlight(std::max(highlight_ - 1, 0));
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (highlight_ < 0) break;  // nothing chosen: Enter searches as usual
      SearchHistoryItemClick(EntryCard(highlight_));
      return true;
    case Qt::Key_Escape:
      FSearchHistoryPopup->hide();
      return true;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void HistoryPopup::place(const QRectF& g) {
  Place(FSearchHistoryPopup, QRectF(g.x(), g.y(), g.width(), FSearchHistoryPopup->height()));
}

void HistoryPopup::LoadSearchHistory() {
  const QString path = historyPath(platform_.documentsDir);
  FSearchHistory = path.isEmpty() ? QStringList() : LoadSearchHistoryFile(path, QLocale());
}

void HistoryPopup::SaveSearchHistory() {
  const QString path = historyPath(platform_.documentsDir);
  if (path.isEmpty()) return;
  const FileSaveResult result = SaveSearchHistoryFile(path, FSearchHistory);
  if (!platform_.showMessage) return;
  QWidget* window = word_->window();
  if (!result.keptAsidePath.isEmpty()) platform_.showMessage(window, KeptAsideMessage(result, path));
  // Every search saves the history; a disk that stays full is said once a run.
  if (!result && !saveFailureShown_) {
    saveFailureShown_ = true;
    platform_.showMessage(window, SaveFailureMessage(QStringLiteral("search history"), path, result.error));
  }
}

void HistoryPopup::AddSearchHistory(const QString& word, qint32 budget, qint32 accuracy, qint16 maxAge) {
  const QString entry = MakeHistoryEntry(word, budget, accuracy, maxAge, QLocale());
  if (!AddHistoryEntry(FSearchHistory, entry)) return;
  SaveSearchHistory();
  FSearchHistoryPopup->hide();
}

void HistoryPopup::ShowSearchHistoryPopup() {
  highlight_ = -1;
  entryCards_.clear();
  FSearchHistoryList->clear();
  const HistoryChoices choices = Choices();
  const int width = FSearchHistoryPopup->width() - 4;
  for (const QString& entry : FSearchHistory) {
    auto* item = new QListWidgetItem(FSearchHistoryList);
    item->setData(Qt::UserRole, entry);
    item->setSizeHint(QSize(width, kHistoryRowHeight));
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("SearchHistoryRow"));

    RoundedCard* text = MakeCardButton(row, QStringLiteral("SearchHistoryText"), QStringLiteral("SearchHistoryLabel"),
                                       HistoryEntryLabel(entry, choices, QLocale()), kEntryStyle);
    text->setProperty("key", entry);
    entryCards_.append(text);
    if (QLabel* label = CardCaption(text)) {
      label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      label->setIndent(12);
    }
    text->setGeometry(0, 0, width - 26, kHistoryRowHeight);
    // Queued: the handlers rebuild or hide the list this row lives in.
    connect(
        text, &RoundedCard::clicked, this, [this, t = QPointer<QObject>(text)] { SearchHistoryItemClick(t.data()); },
        Qt::QueuedConnection);

    RoundedCard* remove = MakeCardButton(row, QStringLiteral("SearchHistoryDelete"), QStringLiteral("SearchHistoryX"),
                                         QStringLiteral("\u00D7"), kRemoveStyle);
    remove->setProperty("key", entry);
    remove->setAccessibleName(QStringLiteral("Remove ") + entry.section(QLatin1Char('|'), 0, 0));
    text->setAccessibleName(CardCaption(text)->text());
    // The pop-up is worked with Up, Down and Enter from the word field.
    text->setFocusPolicy(Qt::NoFocus);
    remove->setFocusPolicy(Qt::NoFocus);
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

HistoryChoices HistoryPopup::Choices() const {
  return {form_.AgeRowTexts(), form_.DefaultMaxAge()};
}

void HistoryPopup::SearchHistoryItemClick(QObject* sender) {
  if (!sender) return;
  const QString entry = sender->property("key").toString();
  const HistoryChoices choices = Choices();
  const HistoryEntry e = ParseHistoryEntry(entry, criteria_, choices);
  // A hand-edited file may hold anything; the field gets what typing could give it.
  form_.SetWord(e.word);
  criteria_.Budget = e.budget;
  criteria_.Accuracy = e.accuracy;
  criteria_.MaxAge = e.maxAge;
  form_.SelectAgeRowFor(e.maxAge);
  form_.ShowCriteriaSelection();
  FSearchHistoryPopup->hide();
  word_->setFocus(Qt::OtherFocusReason);
  // The list keeps the entry as it was taken: a value the form could not show
  // is not saved again.
  if (ReplaceHistoryEntry(FSearchHistory, entry, MendedHistoryEntry(entry, choices, QLocale()))) SaveSearchHistory();
}

void HistoryPopup::SearchHistoryDeleteClick(QObject* sender) {
  if (!sender) return;
  const QString key = sender->property("key").toString();
  qsizetype at = 0;
  while (at < FSearchHistory.size() && FSearchHistory.at(at).compare(key, Qt::CaseInsensitive) != 0) ++at;
  if (at >= FSearchHistory.size()) return;
  FSearchHistory.removeAt(at);
  SaveSearchHistory();
  ShowSearchHistoryPopup();
}
