#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "service/failure.h"

// The one way a request runs off the UI thread: `work` runs on a pool thread with
// its own HTTP client and whatever it captured by value; then exactly one of
// `onReply(result)` or `onFailure(const ServiceFailure&)` runs later on the UI thread. Steps are
// queued through the application object, so they run in the order they were
// queued; a step whose `context` has been destroyed meanwhile is dropped.
// Call on the UI thread.
template <typename Work, typename OnReply, typename OnFailure>
void RunBackgroundRequest(QObject* context, Work work, OnReply onReply, OnFailure onFailure) {
  using Result = std::invoke_result_t<Work&>;
  QPointer<QObject> guard(context);  // only ever read on the UI thread
  QThreadPool::globalInstance()->start(
      [guard, work = std::move(work), onReply = std::move(onReply), onFailure = std::move(onFailure)]() mutable {
        auto result = std::make_shared<std::optional<Result>>();
        ServiceFailure failure;
        try {
          result->emplace(work());
        } catch (const std::exception& e) {
          failure = FailureOf(e);
        } catch (...) {
          failure = {FailureKind::Transport, QStringLiteral("Unknown error"), QStringLiteral("UnknownError"), 0};
        }
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        QMetaObject::invokeMethod(
            app,
            [guard, result, failure, onReply = std::move(onReply), onFailure = std::move(onFailure)]() mutable {
              if (guard.isNull()) return;
              if (result->has_value()) {
                onReply(std::move(**result));
              } else {
                onFailure(failure);
              }
            },
            Qt::QueuedConnection);
      });
}
