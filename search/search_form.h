#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <array>

#include "search/criteria.h"

class HistoryPopup;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRect;
class QSize;
class QWidget;
class RoundedCard;
class Spinner;
struct SearchPageLayout;
struct TPlatform;

// The search form on its card: the word field, the budget and accuracy cards,
// the vehicle-age list and the search button, and the handlers that keep
// `SearchCriteria` in step with them.
class SearchForm : public QObject {
  Q_OBJECT
 public:
  SearchForm(QWidget* page, TSearchCriteria& criteria, const TPlatform& platform);

  // Fills the age list from the service's reply. Throws the document's error; a
  // reply without a document element changes nothing.
  void ShowAgeList(const QByteArray& body);
  // A spinner turns in the empty age list while it loads.
  void setAgeListLoading(bool loading);

  void ShowCriteriaSelection();

  // The word as the field holds it.
  QString word() const;
  // Puts a word into the word field as typing would have: letters and digits
  // only, upper-cased, at most 20. Every way into the field but the keyboard
  // goes through here.
  void SetWord(const QString& text);
  // A click into the word field starts a new word: the field is emptied and the
  // saved searches drop down under it.
  void searchwordClick();
  void FocusWordIfShown();

  // Records a search in the saved searches (and their file).
  void AddSearchHistory(const QString& word, qint32 budget, qint32 accuracy, qint16 maxAge);
  const QStringList& searchHistory() const;

  // Shows or hides the captions, the word field and the age list together.
  void SetSearchFormVisible(bool visible);

  // Selects age row MaxAge + 1 when it exists; otherwise leaves the selection.
  void SelectAgeRowFor(qint16 maxAge);
  QStringList AgeRowTexts() const;
  // The MaxAge of the row the age list started on (the service's choice); the
  // criteria's own default while there is no list.
  qint16 DefaultMaxAge() const { return defaultMaxAge_; }

  // The card fills `rect` of the page; the layout rule places what is on it.
  void setPanelGeometry(const QRect& rect);
  QSize panelSize() const;
  void applyLayout(const SearchPageLayout& layout);

  // The shortlist button's caption counts the kept plates.
  void setShortlistCount(int count);
  // The watched searches' button says how many plates are new or cheaper.
  void setWatchingCount(int watches, int unseen);

 Q_SIGNALS:
  void searchClicked();
  void wordFieldClicked();
  void shortlistClicked();
  void watchingClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void ageListItemClick(QListWidgetItem* item);
  void ageListRowChanged(int row);
  void b1000Click();
  void b3000Click();
  void b5000Click();
  void bnobudgetClick();
  void exactClick();
  void mediumClick();
  void gowildClick();
  void searchwordChange(const QString& text);
  // A key typed into the age list: a registration or age identifier selects its row.
  bool ageListKeyTyped(QKeyEvent* event);

  TSearchCriteria& criteria_;
  RoundedCard* SearchPanel;
  QLabel* Label2;
  QLineEdit* searchword;
  QLabel* bgtlbl;
  std::array<RoundedCard*, 4> budgetCards_{};  // Budget1000Card … BudgetUnlimitedCard
  QLabel* Label4;
  RoundedCard* AgeCard;
  QListWidget* ageList;
  QLabel* Label5;
  std::array<RoundedCard*, 3> accuracyCards_{};  // AccuracyExactCard … AccuracyWildCard
  RoundedCard* SearchButtonCard;
  RoundedCard* ShortlistCard;
  RoundedCard* WatchingCard;
  QString ageTyped_;
  QElapsedTimer ageTypedAt_;
  const TPlatform& platform_;
  Spinner* ageSpinner_ = nullptr;
  qint16 defaultMaxAge_ = TSearchCriteria().MaxAge;
  HistoryPopup* history_ = nullptr;
};
