// Asking the service for a valuation and showing it; the Suggest button; the
// entries' capitals.
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>

#include "ui/exchange_runner.h"
#include "ui/page_host.h"
#include "ui/wait_overlay.h"
#include "valuation/valuation_page.h"
#include "valuation/valuation_reply.h"
#include "valuation/valuation_request.h"

void ValuationPage::valuationButtonClick() {
  const ValuationRequest request =
      MakeValuationRequest(valuationPlateEdit->text(), valuationWordEdit->text(), QLocale());
  if (request.plate.isEmpty() || request.word.isEmpty()) {
    host_.showMessage(QStringLiteral("Enter a registration and the word or name it represents."));
    return;
  }
  ExchangeSteps steps;
  steps.reply = [this](const QByteArray& body) {
    ValuationReply reply;
    try {
      reply = ParseValuationReply(body);
    } catch (const std::exception& e) {
      ShowValuationFailure(FailureOf(e));
      return;
    }
    ShowValuation(reply);
  };
  steps.failure = [this](const ServiceFailure& failure) { ShowValuationFailure(failure); };
  RunExchange(host_, this, ValuationExchange(request), std::move(steps));
}

void ValuationPage::ShowValuation(const ValuationReply& reply) {
  // The service's own message stands alone, and the last valuation stays on the tab.
  if (reply.error) {
    host_.showMessage(*reply.error);
    return;
  }
  const ValuationView view = BuildValuationView(reply);
  valuationResultLabel->setText(view.headline);
  valuationLowLbl->setText(view.lowLabel);
  valuationMidLbl->setText(view.midLabel);
  valuationHighLbl->setText(view.highLabel);
  valuationDetailsMemo->setPlainText(MemoText(view.details));
  valuationMarketMemo->setPlainText(MemoText(view.market));
  valuationScoreMemo->setPlainText(MemoText(view.score));
  FitValuationTexts();
}

void ValuationPage::ShowValuationFailure(const ServiceFailure& failure) {
  host_.showMessage(ValuationFailureMessage(failure));
}

void ValuationPage::valuationSuggestClick() {
  const QString word = QLocale().toUpper(valuationWordEdit->text().trimmed());
  if (word.isEmpty()) {
    host_.showMessage(QStringLiteral("Enter a word or name first."));
    return;
  }
  host_.searchForWord(word);
}

void ValuationPage::valuationEditChange(QLineEdit* sender) {
  const QString text = sender->text();
  const QString upper = QLocale().toUpper(text);
  // Text already in capitals is left alone, so the replacement below does not
  // come back here a second time.
  if (upper == text) return;
  const int caret = sender->cursorPosition();
  sender->setText(upper);
  sender->setCursorPosition(std::min(caret, static_cast<int>(upper.size())));
}
