#pragma once

#include <QString>
#include <QWidget>

class PageHost;

// The Trading tab: the trader account, the trader's plates and the sell form.
class TradingPage : public QWidget {
  Q_OBJECT
 public:
  explicit TradingPage(PageHost& host);

  bool traderVerified() const { return FTraderVerified; }
  const QString& traderToken() const { return FTraderToken; }
  void LoadMyTraderPlates();

  // The Trading step of the layout pass.
  void ApplyLayout();

 private:
  PageHost& host_;
  bool FTraderVerified = false;
  QString FTraderToken;
};
