#pragma once

#include <QObject>
#include <QStringList>

#include "search/criteria.h"

struct HistoryChoices;

class QLineEdit;
class QListWidget;
class QWidget;
class QRectF;
class RoundedCard;
class SearchForm;
struct TPlatform;

// The saved searches and the drop-down under the word field that lists them:
// a pick puts a search back on the form, its "×" removes it.
class HistoryPopup : public QObject {
  Q_OBJECT
 public:
  // The pop-up of `word`, the form's word field, lies on the form's `panel`.
  HistoryPopup(SearchForm& form, QLineEdit* word, QWidget* panel, TSearchCriteria& criteria, const TPlatform& platform);

  void LoadSearchHistory();
  void SaveSearchHistory();
  void AddSearchHistory(const QString& word, qint32 budget, qint32 accuracy, qint16 maxAge);
  void ShowSearchHistoryPopup();
  void SearchHistoryItemClick(QObject* sender);
  void SearchHistoryDeleteClick(QObject* sender);

  const QStringList& entries() const { return FSearchHistory; }
  // Follows the word field: left edge, width and top 2 below its bottom.
  void place(const QRectF& geometry);

 protected:
  // Up, Down, Enter and Esc in the word field choose from the open pop-up.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SearchForm& form_;
  QLineEdit* word_;
  RoundedCard* FSearchHistoryPopup;
  QListWidget* FSearchHistoryList;
  TSearchCriteria& criteria_;
  const TPlatform& platform_;
  QStringList FSearchHistory;
  int highlight_ = -1;
  bool saveFailureShown_ = false;
  QList<RoundedCard*> entryCards_;  // the text of each row, in list order

  void Highlight(int index);
  RoundedCard* EntryCard(int index) const;
  // What the form offers now: its age rows and the row the list started on.
  HistoryChoices Choices() const;
};
