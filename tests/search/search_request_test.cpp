#include "search/search_request.h"

#include <gtest/gtest.h>

TEST(SearchRequest, SixFieldsInOrder) {
  const FormFields fields = SearchRequestFields({QStringLiteral("ROSE"), 999999, 20, -1});
  const FormFields expected = {
      {QStringLiteral("word"), QStringLiteral("ROSE")},   {QStringLiteral("premium"), QStringLiteral("0")},
      {QStringLiteral("accuracy"), QStringLiteral("20")}, {QStringLiteral("maxprice"), QStringLiteral("999999")},
      {QStringLiteral("maxage"), QStringLiteral("-1")},   {QStringLiteral("limit"), QStringLiteral("100")},
  };
  EXPECT_EQ(fields, expected);
}

TEST(SearchProgress, StagesAtTheirThresholdsAndLateTicksJump) {
  const struct {
    int from;
    double elapsed;
    int to;
  } cases[] = {
      {0, 0, 0},  {0, 5.99, 0}, {0, 6, 1},  {1, 14.9, 1}, {1, 15, 2}, {2, 30, 3},
      {3, 45, 4}, {0, 20, 2},   {0, 50, 4}, {4, 120, 4},  {2, 7, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(AdvanceSearchStage(c.from, c.elapsed), c.to) << c.from << " " << c.elapsed;
  EXPECT_EQ(SearchStageCaptions()[0], QStringLiteral("Searching registrations..."));
  EXPECT_EQ(SearchStageCaptions()[4], QStringLiteral("This search is unusually large. Please keep the app open..."));
}

TEST(SearchFailure, RateLimitTimeOutAndOtherErrors) {
  const QString timeout = QStringLiteral(
      "The search is taking longer than 60 seconds.\r\n"
      "Please try again - the result may now be cached and return much faster.");
  const struct {
    FailureKind kind;
    QString error;
    QString shown;
  } cases[] = {
      // A 429: the kind alone says so, whatever the text.
      {FailureKind::RateLimited, QStringLiteral("Server returned HTTP 429"),
       QStringLiteral("You're searching a little too quickly. Please wait a moment and try again.")},
      {FailureKind::Timeout, QStringLiteral("Operation timed out after 60001 milliseconds with 0 bytes received"),
       timeout},
      // The kind decides, whatever the words of the library's message.
      {FailureKind::Timeout, QStringLiteral("Resolving took too long"), timeout},
      // Error texts that speak of a time-out count as one in any letter case.
      {FailureKind::Transport, QStringLiteral("Connection TIMED OUT"), timeout},
      {FailureKind::Transport, QStringLiteral("Failed to connect: Timeout was reached"), timeout},
      {FailureKind::HttpStatus, QStringLiteral("Server returned HTTP 500"),
       QStringLiteral("Search failed:\r\nServer returned HTTP 500")},
      {FailureKind::Transport, QStringLiteral("rate_limit|x"), QStringLiteral("Search failed:\r\nrate_limit|x")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SearchFailureMessage({c.kind, c.error, QString(), 0}), c.shown) << c.error.toStdString();
  }
}

TEST(WidenSearch, OneStepWiderAndHigher) {
  const struct {
    int acc, budget, acc2, budget2;
  } cases[] = {
      {1, 1000, 2, 3000}, {2, 3000, 20, 5000}, {2, 5000, 20, 999999}, {20, 999999, 20, 999999}, {20, 1000, 20, 3000},
  };
  for (const auto& c : cases) {
    qint32 acc = c.acc, budget = c.budget;
    WidenCriteria(acc, budget);
    EXPECT_EQ(acc, c.acc2);
    EXPECT_EQ(budget, c.budget2);
  }
}
