#pragma once

#include <QWidget>
#include <utility>

#include "ui/exchange_runner.h"
#include "ui/page_host.h"
#include "ui/platform.h"
#include "ui/wait_overlay.h"

// A window with the wait overlay and the request runner and nothing else of the
// main window: it hosts exchanges for the runner's tests and benchmarks.
// Messages go to the platform's showMessage.
class OverlayHost : public PageHost {
 public:
  explicit OverlayHost(TPlatform platform) : platform_(std::move(platform)), overlay_(&window_) {
    window_.resize(394, 566);
  }

  const TPlatform& platform() const override { return platform_; }
  void showMessage(const QString& text) override {
    if (platform_.showMessage) platform_.showMessage(&window_, text);
  }
  WaitOverlay& waitOverlay() override { return overlay_; }
  ExchangeRunner& exchanges() override { return runner_; }
  bool startupLoading() const override { return false; }
  void searchForWord(const QString&) override {}
  void ApplyAdaptiveLayout() override {}
  void showPlateDetails(const PlateData&, const QString&) override {}
  bool isShortlisted(const QString&) const override { return false; }

  QWidget& window() { return window_; }

 private:
  TPlatform platform_;
  QWidget window_;
  WaitOverlay overlay_;
  ExchangeRunner runner_{*this};
};
