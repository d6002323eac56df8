// Asking the service for a valuation and showing it; the Suggest button; the
// entries' capitals.
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>

#include "service/background.h"
#include "ui/page_host.h"
#include "ui/wait_overlay.h"
#include "valuation/valuation_page.h"
#include "valuation/valuation_reply.h"
#include "valuation/valuation_request.h"

namespace {

QString ValuingCaption() {
  return QStringLiteral("Valuing registration...");
}

}  // namespace

void ValuationPage::valuationButtonClick() {
  const ValuationRequest request =
      MakeValuationRequest(valuationPlateEdit->text(), valuationWordEdit->text(), QLocale());
  if (request.plate.isEmpty() || request.word.isEmpty()) {
    host_.showMessage(QStringLiteral("Enter a registration and the word or name it represents."));
    return;
  }
  if (!host_.ensureOnline()) return;

  WaitOverlay& overlay = host_.waitOverlay();
  overlay.show(ValuingCaption());
  overlay.placeCentred();
  // The centred caption is sized for "Loading..."; this one needs the overlay's width.
  const QRect caption = overlay.Label3->geometry();
  overlay.Label3->setGeometry(16, caption.y(), overlay.waitBox->width() - 32, caption.height());

  const QString baseUrl = host_.platform().baseUrl;
  const endpoints::Timeouts timeouts = host_.platform().scaled(endpoints::kValuationTimeouts);
  RunBackgroundRequest(
      this, [baseUrl, request, timeouts] { return ParseValuationReply(PerformValuation(baseUrl, request, timeouts)); },
      [this](const ValuationReply& reply) { ShowValuation(reply); },
      [this](const ServiceFailure& failure) { ShowValuationFailure(failure); });
}

void ValuationPage::ShowValuation(const ValuationReply& reply) {
  host_.waitOverlay().hide(true);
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
  host_.waitOverlay().hide(true);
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
