#pragma once

#include <QWidget>

#include "search/search_request.h"
#include "ui/plate_row.h"

class PageHost;
class PlateList;
class QLabel;
class RoundedCard;
class WatchKeeper;
struct PlateData;

// What a row of the watched searches shows.
struct WatchRowText {
  QString word;
  QString criteria;  // "ROSE · up to £3,000 · medium · any vehicle"
  QString changes;   // "2 new · 1 cheaper"
  QString checked;   // "Checked 14:05", "Could not reach the service at 14:05"
  bool news = false;
  bool unreachable = false;
};

// One watched search in the list: its word on a small gold plate, the criteria
// in words, what changed and when it was last checked. A row of a plate list
// (so the keyboard and the taps work as on every list), drawn on its own.
class WatchRow : public ResultRow {
  Q_OBJECT
 public:
  WatchRow(const SearchRequest& search, WatchRowText text);
  const SearchRequest& search() const { return search_; }
  const WatchRowText& text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SearchRequest search_;
  WatchRowText text_;
};

// The watched searches: one row per watch; a row opens the watch's plates, its
// menu or Delete stops watching it; "Check now" runs a round at once.
class WatchingView : public QWidget {
  Q_OBJECT
 public:
  WatchingView(PageHost& host, WatchKeeper& keeper, QWidget* parent = nullptr);

  // Builds the rows from the keeper again; called when the view is opened.
  void Refresh();

 Q_SIGNALS:
  void watchOpened(const SearchRequest& search);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyLayout();
  void CheckNowClick();
  void Remove(WatchRow* row);
  void ShowStatus();

  PageHost& host_;
  WatchKeeper& keeper_;
  QLabel* WatchingTitle;
  QLabel* WatchingEmpty;
  QLabel* WatchingStatus;
  PlateList* WatchingList;
  RoundedCard* WatchingCheckNowCard;
};

// One watched search's plates, with what is new and what was dearer marked;
// each opens its details.
class WatchPlatesView : public QWidget {
  Q_OBJECT
 public:
  WatchPlatesView(PageHost& host, WatchKeeper& keeper, QWidget* parent = nullptr);

  // Shows the watch's plates as they are now, marks and all.
  void ShowWatch(const SearchRequest& search);
  const SearchRequest& search() const { return search_; }
  // Marks the shortlisted plates with their star.
  void MarkRows(const std::function<bool(const PlateData&)>& marked);

 Q_SIGNALS:
  void detailsRequested(const PlateData& plate, const QString& word);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ApplyLayout();

  PageHost& host_;
  WatchKeeper& keeper_;
  SearchRequest search_;
  QLabel* WatchPlatesTitle;
  QLabel* WatchPlatesCriteria;
  QLabel* WatchPlatesEmpty;
  PlateList* WatchPlatesList;
};
