#pragma once

#include <QObject>
#include <QStringList>
#include <array>

#include "search/criteria.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QWidget;
class RoundedCard;
class Spinner;
struct SearchPageLayout;

// The search form on its card: the word field, the budget and accuracy cards,
// the vehicle-age list and the search button, and the handlers that keep
// `SearchCriteria` in step with them.
class SearchForm : public QObject {
  Q_OBJECT
 public:
  SearchForm(QWidget* page, TSearchCriteria& criteria);

  // Fills the age list from the service's reply. Throws the document's error; a
  // reply without a document element changes nothing.
  void ShowAgeList(const QByteArray& body);
  // A spinner turns in the empty age list while it loads.
  void setAgeListLoading(bool loading);
  bool ageListLoading() const;

  void ageListItemClick(QListWidgetItem* item);
  void ageListRowChanged(int row);
  void b1000Click();
  void b3000Click();
  void b5000Click();
  void bnobudgetClick();
  void exactClick();
  void mediumClick();
  void gowildClick();
  void ShowCriteriaSelection();
  void searchwordChange(const QString& text);

  // Puts a word into the word field as typing would have: letters and digits
  // only, upper-cased, at most 20. Every way into the field but the keyboard
  // goes through here.
  void SetWord(const QString& text);

  // Shows or hides the captions, the word field and the age list together.
  void SetSearchFormVisible(bool visible);

  // Selects age row MaxAge + 1 when it exists; otherwise leaves the selection.
  void SelectAgeRowFor(qint16 maxAge);
  QStringList AgeRowTexts() const;

  void applyLayout(const SearchPageLayout& layout);

  RoundedCard* SearchPanel;
  QLabel* Label2;
  QLineEdit* searchword;
  QLabel* bgtlbl;
  std::array<RoundedCard*, 4> budgetCards{};  // Budget1000Card … BudgetUnlimitedCard
  QLabel* Label4;
  RoundedCard* AgeCard;
  QListWidget* ageList;
  QLabel* Label5;
  std::array<RoundedCard*, 3> accuracyCards{};  // AccuracyExactCard … AccuracyWildCard
  RoundedCard* SearchButtonCard;

 Q_SIGNALS:
  void searchClicked();
  void wordFieldClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();

  TSearchCriteria& criteria_;
  Spinner* ageSpinner_ = nullptr;
};
