#pragma once

#include <QString>

#include "service/plate_data.h"
#include "ui/platform.h"

class ExchangeRunner;
class WaitOverlay;

// The main window's tabs, in their order.
enum class MainTab { Search = 0, Dictionary = 1, Valuation = 2, Trading = 3 };

// What a page may ask of the window that hosts it. Pages get this instead of the
// window itself, so a page knows nothing of the other pages.
class PageHost {
 public:
  virtual ~PageHost() = default;

  virtual const TPlatform& platform() const = 0;
  // A modal message with one OK button; the text is shown as plain text.
  virtual void showMessage(const QString& text) = 0;
  virtual WaitOverlay& waitOverlay() = 0;
  // The window's one runner of exchanges with the service.
  virtual ExchangeRunner& exchanges() = 0;
  // True while the start-up load (probe, age list, categories) runs.
  virtual bool startupLoading() const = 0;
  // Shows the Search tab's form with `word` in the word field and searches for it
  // with the other search settings unchanged.
  virtual void searchForWord(const QString& word) = 0;
  // Runs the layout pass of the whole window again.
  virtual void ApplyAdaptiveLayout() = 0;
  // Shows the details of a single plate in the Search tab, found for `word`
  // (empty when it was found for none).
  virtual void showPlateDetails(const PlateData& plate, const QString& word) = 0;
  // Whether the registration is on the user's shortlist.
  virtual bool isShortlisted(const QString& registration) const = 0;
};
