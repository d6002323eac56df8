// Watched searches as data: what a round finds, how it is said, and the file.
#include "search/watches.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tests/support/file_limit.h"
#include "tests/support/files.h"

namespace {

const QLocale kUk(QLocale::English, QLocale::UnitedKingdom);
const QDateTime kNoon(QDate(2026, 12, 13), QTime(12, 0));

PlateData Plate(const char* registration, double price, SourceIcon source = SourceIcon::Dvla) {
  PlateData d;
  d.mark = QLatin1String(registration);
  d.plateText = QString(d.mark).remove(QLatin1Char(' '));
  d.groupSize = 1;
  d.icon = source;
  d.lowText = FormatPounds(price, kUk);
  return d;
}

std::vector<WatchedPlate> Seen(std::initializer_list<std::pair<const char*, double>> plates) {
  std::vector<PlateData> rows;
  for (const auto& [registration, price] : plates) rows.push_back(Plate(registration, price));
  return WatchedPlatesOf(rows, kUk);
}

// "ROS 3 new", "ROS 1 was 300" ... for a readable failure.
std::vector<std::string> Marks(const Watch& watch) {
  std::vector<std::string> out;
  for (const WatchedPlate& p : watch.plates) {
    std::string line = p.row.registration().toStdString() + " " + std::to_string(static_cast<int>(p.price));
    if (p.fresh) line += " new";
    if (p.was) line += " was " + std::to_string(static_cast<int>(*p.was));
    out.push_back(line);
  }
  return out;
}

Watch RoseWatch() {
  Watch w;
  w.search = {QStringLiteral("ROSE"), 3000, 2, 92};
  w.ageLabel = QStringLiteral("Sep 2026 - Feb 2027 (76)");
  return w;
}

}  // namespace

// Round after round: a registration not seen before is new, a lower price is
// cheaper (what it was is kept until the user looks), a plate no longer offered
// is gone; marks the user has not seen stay from one round to the next.
TEST(Watches, EachRoundMarksExactlyWhatChanged) {
  Watch w = RoseWatch();
  w.plates = Seen({{"ROS 1", 100}, {"ROS 2", 200}, {"ROS 3", 300}});
  const struct {
    std::vector<WatchedPlate> reply;
    RoundChange change;
    std::vector<std::string> marks;
  } rounds[] = {
      {Seen({{"ROS 1", 100}, {"ROS 2", 150}, {"ROS 4", 400}}),
       {1, 1, 1},
       {"ROS 1 100", "ROS 2 150 was 200", "ROS 4 400 new"}},
      // Cheaper again: still "was" the price the user last saw.
      {Seen({{"ROS 1", 100}, {"ROS 2", 120}, {"ROS 4", 400}}),
       {0, 1, 0},
       {"ROS 1 100", "ROS 2 120 was 200", "ROS 4 400 new"}},
      // Back up to what it was: no longer cheaper. Spaced differently, the same plate.
      {Seen({{"ROS1", 100}, {"ROS 2", 200}, {"ROS 4", 380}}),
       {0, 1, 0},
       {"ROS1 100", "ROS 2 200", "ROS 4 380 new was 400"}},
      {{}, {0, 0, 3}, {}},
  };
  for (const auto& r : rounds) {
    EXPECT_EQ(CompareRound(w, r.reply, kNoon), r.change);
    EXPECT_EQ(Marks(w), r.marks);
  }
  EXPECT_EQ(w.checked, kNoon);
  EXPECT_EQ(w.goneLastRound, 3);

  w.plates = Seen({{"ROS 1", 100}});
  CompareRound(w, Seen({{"ROS 1", 90}, {"ROS 2", 5}}), kNoon);
  EXPECT_EQ(w.freshCount(), 1);
  EXPECT_EQ(w.cheaperCount(), 1);
  Acknowledge(w);
  EXPECT_EQ(Marks(w), (std::vector<std::string>{"ROS 1 90", "ROS 2 5"}));
  EXPECT_FALSE(w.hasNews());
}

// Only single plates with a price are watched, each once, at most 100.
TEST(Watches, AReplyIsKeptAsItsSinglePlates) {
  std::vector<PlateData> rows{Plate("ROS 1", 100), Plate("ROS 1", 120), Plate("ROS 2", 200)};
  PlateData range = Plate("ROS _", 250);
  range.groupSize = 40;
  rows.push_back(range);
  PlateData noPrice = Plate("ROS 3", 1);
  noPrice.lowText = QStringLiteral("POA");
  rows.push_back(noPrice);
  for (int i = 0; i < 150; ++i) rows.push_back(Plate(QStringLiteral("A%1 BC").arg(i).toLatin1().constData(), 10 + i));
  const std::vector<WatchedPlate> kept = WatchedPlatesOf(rows, kUk);
  ASSERT_EQ(kept.size(), 100u);
  EXPECT_EQ(kept[0].row.registration(), QStringLiteral("ROS 1"));
  EXPECT_EQ(kept[0].price, 100);
  EXPECT_EQ(kept[1].row.registration(), QStringLiteral("ROS 2"));
}

TEST(Watches, WhatAWatchSaysInWords) {
  Watch w = RoseWatch();
  EXPECT_EQ(CriteriaInWords(w, kUk), QStringLiteral("ROSE · up to £3,000 · medium · Sep 2026 - Feb 2027 (76)"));
  w.search.budget = 999999;
  w.search.accuracy = 20;
  w.ageLabel.clear();
  EXPECT_EQ(CriteriaInWords(w, kUk), QStringLiteral("ROSE · any price · go wild · any vehicle"));
  EXPECT_EQ(ChangesInWords(w), QStringLiteral("No change"));
  EXPECT_EQ(CheckedInWords(w, kNoon), QStringLiteral("Not checked yet"));
  w.plates = Seen({{"ROS 1", 100}});
  CompareRound(w, Seen({{"ROS 1", 90}, {"ROS 2", 5}, {"ROS 3", 5}}), kNoon.addSecs(-3600));
  EXPECT_EQ(ChangesInWords(w), QStringLiteral("2 new · 1 cheaper"));
  EXPECT_EQ(CheckedInWords(w, kNoon), QStringLiteral("Checked 11:00"));
  EXPECT_EQ(CheckedInWords(w, kNoon.addDays(1)), QStringLiteral("Checked 13 Dec, 11:00"));
  w.unreachable = kNoon;
  EXPECT_EQ(CheckedInWords(w, kNoon), QStringLiteral("Could not reach the service at 12:00"));
  EXPECT_EQ(NewsInWords(QStringLiteral("ROSE"), {2, 1, 0}), QStringLiteral("ROSE: 2 new plates, 1 cheaper"));
  EXPECT_EQ(NewsInWords(QStringLiteral("KIM"), {1, 0, 4}), QStringLiteral("KIM: 1 new plate"));
  EXPECT_EQ(NewsInWords(QStringLiteral("KIM"), {0, 3, 0}), QStringLiteral("KIM: 3 cheaper"));
  WatchedPlate plate = w.plates[0];
  EXPECT_EQ(WatchedPlateMark(plate, kUk), QStringLiteral("Was £100.00"));
  plate.fresh = true;
  EXPECT_EQ(WatchedPlateMark(plate, kUk), QStringLiteral("New · was £100.00"));
  plate = w.plates[1];
  EXPECT_EQ(WatchedPlateMark(plate, kUk), QStringLiteral("New"));
  plate.fresh = false;
  EXPECT_EQ(WatchedPlateMark(plate, kUk), QStringLiteral("Buy it now for:"));
}

TEST(WatchesFile, KeepsEveryWatchWithItsPlatesAndMarks) {
  QTemporaryDir dir;
  const QString path = dir.filePath(WatchesFileName());
  Watch w = RoseWatch();
  w.plates = Seen({{"ROS 1", 100}, {"ROS 2", 200}});
  CompareRound(w, Seen({{"ROS 1", 90.5}, {"ROS 3", 300}}), kNoon);
  Watch other = RoseWatch();
  other.search = {QStringLiteral("KIM"), 999999, 20, -1};
  other.unreachable = kNoon;
  ASSERT_TRUE(SaveWatchesFile(path, {w, other}).saved);
  const std::vector<Watch> back = LoadWatchesFile(path);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_TRUE(SameSearch(back[0].search, w.search));
  EXPECT_EQ(back[0].ageLabel, w.ageLabel);
  EXPECT_EQ(Marks(back[0]), Marks(w));
  EXPECT_EQ(back[0].checked, kNoon);
  EXPECT_EQ(back[0].goneLastRound, 1);
  EXPECT_TRUE(SameSearch(back[1].search, other.search));
  EXPECT_EQ(back[1].unreachable, kNoon);
  // Only the owner reads what a user watches.
  EXPECT_EQ(QFile(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
  // A watch removed leaves nothing of it behind.
  ASSERT_TRUE(SaveWatchesFile(path, {other}).saved);
  EXPECT_FALSE(QString::fromUtf8(ReadBytes(path)).contains(QStringLiteral("ROSE")));
}

// A file edited by hand: at most 20 watches of at most 100 plates, criteria the
// form offers (others are the form's defaults), words and registrations within
// their bounds, nothing of a line break planted.
TEST(WatchesFile, ReadsOnlyWhatTheFormCouldHaveSaved) {
  QTemporaryDir dir;
  const QString path = dir.filePath(WatchesFileName());
  QByteArray ini = "[Watches]\nCount=9223372036854775807\n";
  ini +=
      "[Watch0]\nWord=rose\nBudget=-2147483648\nAccuracy=99\nMaxAge=32767\nPlates=3\n"
      "Registration0=ROS 1\nPrice0=100\nRegistration1=" +
      QByteArray(400000, 'A') + "\nPrice1=5\nRegistration2=ROS 2\nPrice2=lots\n";
  ini += "[Watch1]\nWord=" + QByteArray(33, 'W') + "\n";
  ini += "[Watch2]\nWord=R\n";
  for (int i = 3; i < 30; ++i) ini += "[Watch" + QByteArray::number(i) + "]\nWord=W" + QByteArray::number(i) + "\n";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(ini);
  f.close();
  const std::vector<Watch> back = LoadWatchesFile(path);
  ASSERT_EQ(back.size(), 18u);  // of the first 20, two are no watches
  EXPECT_EQ(back[0].search.word, QStringLiteral("ROSE"));
  EXPECT_EQ(back[0].search.budget, 3000);
  EXPECT_EQ(back[0].search.accuracy, 2);
  EXPECT_EQ(back[0].search.maxAge, 0);
  EXPECT_EQ(Marks(back[0]), std::vector<std::string>{"ROS 1 100"});
}

TEST(WatchesFile, AFailedSaveLeavesThePreviousFileByteForByte) {
  QTemporaryDir dir;
  const QString path = dir.filePath(WatchesFileName());
  Watch w = RoseWatch();
  ASSERT_TRUE(SaveWatchesFile(path, {w}).saved);
  const QByteArray before = ReadBytes(path);
  w.plates = Seen({{"ROS 1", 100}, {"ROS 2", 200}, {"ROS 3", 300}});
  FileSizeLimit limit(static_cast<rlim_t>(before.size()));
  ASSERT_TRUE(limit.active());
  const FileSaveResult result = SaveWatchesFile(path, {w, w});
  EXPECT_FALSE(result.saved);
  EXPECT_FALSE(result.error.isEmpty());
  EXPECT_EQ(ReadBytes(path), before);
}
