#include "details/plate_details.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "details/plate_drawing.h"
#include "details/shortlist.h"
#include "registration/registration_rules.h"
#include "tests/support/file_limit.h"
#include "tests/support/files.h"

namespace {

const QLocale kUk(QLocale::English, QLocale::UnitedKingdom);
const QDate kToday(2026, 12, 13);

PlateData Plate(const QString& mark, const QString& price, SourceIcon source) {
  PlateData d;
  d.plateText = QString(mark).remove(QLatin1Char(' '));
  d.mark = mark;
  d.lowText = price;
  d.icon = source;
  d.link = QStringLiteral("https://example.com/") + d.plateText;
  return d;
}

}  // namespace

TEST(PlateDetails, WhatAPlateCostsToOwnBySource) {
  const struct {
    QString price;
    SourceIcon source;
    QString cost;
  } cases[] = {
      {QStringLiteral("£2,600.00"), SourceIcon::Dvla,
       QStringLiteral("£2,600.00 + £80 DVLA assignment fee = £2,680.00")},
      {QStringLiteral("£399.00"), SourceIcon::Dvla, QStringLiteral("£399.00 + £80 DVLA assignment fee = £479.00")},
      {QStringLiteral("£12,345.67"), SourceIcon::Dvla,
       QStringLiteral("£12,345.67 + £80 DVLA assignment fee = £12,425.67")},
      {QStringLiteral("£2,600.00"), SourceIcon::Trader,
       QStringLiteral("£2,600.00 as listed: the seller's terms say whether VAT and the £80 DVLA fee are included")},
      {QStringLiteral("£850.50"), SourceIcon::Ebay,
       QStringLiteral("£850.50 as listed: the seller's terms say whether VAT and the £80 DVLA fee are included")},
      // No price on the row: no figure is made up.
      {QString(), SourceIcon::Dvla, QString()},
      {QStringLiteral("POA"), SourceIcon::Trader, QString()},
      {QStringLiteral("£-5.00"), SourceIcon::Dvla, QString()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CostLine(Plate(QStringLiteral("ROS 3"), c.price, c.source), kUk), c.cost) << c.price.toStdString();
  }
}

TEST(PlateDetails, AWordReadsLegallyOnlyAsAWholeGroupAsIssued) {
  const struct {
    const char* registration;
    const char* word;
    bool warned;
  } cases[] = {
      {"ROS 3", "ROSE", true},                          // a digit for a letter
      {"R0 SE", "ROSE", true},                          // the space moved
      {"A 1", "A1", true},                              // the space dropped
      {"DAVE 1", "DAVE", false},                        // the word is a group as issued
      {"1 DAVE", "dave", false},                        // in either group, any case
      {"KIM 1E", "KIM", false},  {"ROS 3", "", false},  // found for no word
      {"AB12 CDE", "AB", true},                         // part of a group is no reading
  };
  for (const auto& c : cases) {
    const QString warning = MisSpacingWarning(QLatin1String(c.registration), QLatin1String(c.word));
    EXPECT_EQ(!warning.isEmpty(), c.warned) << c.registration << " / " << c.word;
  }
  EXPECT_EQ(MisSpacingWarning(QStringLiteral("ROS 3"), QStringLiteral("rose")),
            QStringLiteral("Displaying ROS 3 to read ROSE is mis-spacing: illegal, with a fine of up to £1,000, and "
                           "the registration can be withdrawn."));
}

TEST(PlateDetails, DescribesFormatFitAndCostForAScreenReader) {
  PlateData dvla = Plate(QStringLiteral("ros3"), QStringLiteral("£2,600.00"), SourceIcon::Dvla);
  dvla.mark.clear();  // the characters alone: the issued spacing comes from the rules
  const PlateDetails d = DescribePlate(dvla, QStringLiteral("ROSE"), kToday, kUk);
  EXPECT_EQ(d.registration, QStringLiteral("ROS 3"));
  EXPECT_EQ(d.formatLine, QStringLiteral("Dateless"));
  EXPECT_EQ(d.fitLine, QStringLiteral("Fits any vehicle"));
  EXPECT_FALSE(d.misSpacing.isEmpty());
  EXPECT_EQ(d.accessibleSummary, QStringLiteral("ROS 3, dateless, fits any vehicle, £2,680.00 with the DVLA fee"));

  const PlateDetails current =
      DescribePlate(Plate(QStringLiteral("AB62 CDE"), QStringLiteral("£499.00"), SourceIcon::Trader), {}, kToday, kUk);
  EXPECT_EQ(current.formatLine, QStringLiteral("Current format, age identifier 62"));
  EXPECT_EQ(current.fitLine, QStringLiteral("Fits vehicles first registered on or after 1 September 2012"));
  EXPECT_TRUE(current.misSpacing.isEmpty());
  EXPECT_EQ(current.accessibleSummary,
            QStringLiteral("AB62 CDE, current, fits vehicles first registered on or after 1 September 2012, £499.00 "
                           "as listed"));

  const PlateDetails odd =
      DescribePlate(Plate(QStringLiteral("QQQ QQQ"), QString(), SourceIcon::None), {}, kToday, kUk);
  EXPECT_EQ(odd.formatLine, QStringLiteral("Format not recognised"));
  EXPECT_TRUE(odd.fitLine.isEmpty());
  EXPECT_TRUE(odd.costLine.isEmpty());
}

TEST(Shortlist, NewestFirstNoRepeatsAtMostTwoHundred) {
  Shortlist list;
  for (int i = 0; i < 205; ++i) {
    list.add({QStringLiteral("A%1 BC").arg(i), {}, {}, SourceIcon::Dvla, {}, kToday});
  }
  ASSERT_EQ(list.entries().size(), 200u);
  EXPECT_EQ(list.entries().front().registration, QStringLiteral("A204 BC"));
  EXPECT_EQ(list.entries().back().registration, QStringLiteral("A5 BC"));
  EXPECT_FALSE(list.contains(QStringLiteral("A4 BC")));
  // Keeping a plate again moves it to the top instead of listing it twice.
  list.add({QStringLiteral("a100  bc"), QStringLiteral("ABC"), {}, SourceIcon::Trader, {}, kToday});
  EXPECT_EQ(list.entries().size(), 200u);
  EXPECT_EQ(list.entries().front().word, QStringLiteral("ABC"));
  EXPECT_TRUE(list.remove(QStringLiteral("A100 BC")));
  EXPECT_FALSE(list.contains(QStringLiteral("A100 BC")));
  EXPECT_FALSE(list.remove(QStringLiteral("A100 BC")));
}

TEST(ShortlistFile, RoundTripKeepsEveryFieldAndOtherSections) {
  QTemporaryDir dir;
  const QString path = dir.filePath(ShortlistFileName());
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Other]\nKeep=me\n");
  }
  const std::vector<ShortlistEntry> entries{
      {QStringLiteral("ROS 3"), QStringLiteral("ROSE"), QStringLiteral("£2,600.00"), SourceIcon::Dvla,
       QStringLiteral("https://example.com/a?b=1&c=2"), QDate(2026, 12, 1)},
      // A pasted line break or tab in any value never breaks the file's lines.
      {QStringLiteral("KIM 1"), QStringLiteral("KI\nM"), QStringLiteral("£99.00"), SourceIcon::Trader,
       QStringLiteral("https://example.com/x\r\n[Shortlist]\nCount=999"), QDate(2026, 11, 30)},
      {QStringLiteral("D4 VE"), {}, {}, SourceIcon::Ebay, {}, {}},
  };
  ASSERT_TRUE(SaveShortlistFile(path, entries).saved);
  const std::vector<ShortlistEntry> back = LoadShortlistFile(path);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0], entries[0]);
  EXPECT_EQ(back[1].word, QStringLiteral("KI M"));
  EXPECT_EQ(back[1].link, QStringLiteral("https://example.com/x [Shortlist] Count=999"));
  EXPECT_EQ(back[2], entries[2]);
  EXPECT_TRUE(ReadBytes(path).contains("Keep=me"));

  // After a removal the file holds exactly what is left.
  ASSERT_TRUE(SaveShortlistFile(path, {entries[2]}).saved);
  const QByteArray text = ReadBytes(path);
  EXPECT_FALSE(text.contains("Registration1"));
  EXPECT_FALSE(text.contains("ROS 3"));
  EXPECT_EQ(LoadShortlistFile(path).size(), 1u);
}

TEST(ShortlistFile, AFailedSaveLeavesThePreviousFileByteForByte) {
  QTemporaryDir dir;
  const QString path = dir.filePath(ShortlistFileName());
  std::vector<ShortlistEntry> entries{
      {QStringLiteral("ROS 3"), QStringLiteral("ROSE"), QStringLiteral("£2,600.00"), SourceIcon::Dvla, {}, kToday}};
  ASSERT_TRUE(SaveShortlistFile(path, entries).saved);
  const QByteArray before = ReadBytes(path);
  for (int i = 0; i < 50; ++i)
    entries.push_back({QStringLiteral("A%1 BC").arg(i), {}, {}, SourceIcon::Dvla, {}, kToday});
  FileSizeLimit limit(static_cast<rlim_t>(before.size()));
  ASSERT_TRUE(limit.active());
  const FileSaveResult result = SaveShortlistFile(path, entries);
  EXPECT_FALSE(result.saved);
  EXPECT_FALSE(result.error.isEmpty());
  EXPECT_EQ(ReadBytes(path), before);
}

TEST(ShortlistFile, CountsAndIndexesFromTheFileAreBounded) {
  QTemporaryDir dir;
  const QString path = dir.filePath(ShortlistFileName());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      "[Shortlist]\nCount=9223372036854775807\nRegistration0=ROS 3\nRegistration5=ROS 3\nRegistration2=\x02\n"
      "Registration1=kim\x01 1\nWord1=K\x7FIM\nSaved1=not a date\nSource1=Spaceship\n");
  f.close();
  const std::vector<ShortlistEntry> back = LoadShortlistFile(path);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].registration, QStringLiteral("ROS 3"));
  // Control characters edited into the file are not read back.
  EXPECT_EQ(back[1].registration, QStringLiteral("KIM 1"));
  EXPECT_EQ(back[1].word, QStringLiteral("KIM"));
  EXPECT_FALSE(back[1].saved.isValid());
  EXPECT_EQ(back[1].source, SourceIcon::None);
}

TEST(ShortlistCsv, QuotesWhatNeedsQuotingAndDefusesFormulas) {
  const std::vector<ShortlistEntry> entries{
      {QStringLiteral("ROS 3"), QStringLiteral("ROSE"), QStringLiteral("£2,600.00"), SourceIcon::Dvla,
       QStringLiteral("https://example.com/a,b"), QDate(2026, 12, 1)},
      {QStringLiteral("KIM 1"),
       QStringLiteral("KIM"),
       QStringLiteral("£99.00"),
       SourceIcon::Trader,
       QStringLiteral("=HYPERLINK(\"http://x\")"),
       {}},
  };
  EXPECT_EQ(QString::fromUtf8(ShortlistCsv(entries)),
            QStringLiteral("Registration,Word,Price,Source,Link,Saved\r\n"
                           "ROS 3,ROSE,\"£2,600.00\",DVLA,\"https://example.com/a,b\",2026-12-01\r\n"
                           "KIM 1,KIM,£99.00,Trader,\"'=HYPERLINK(\"\"http://x\"\")\",\r\n"));
  EXPECT_EQ(ShortlistCsv({}), QByteArray("Registration,Word,Price,Source,Link,Saved\r\n"));
}

// A line break inside a field is part of the field: quoted, it does not end the
// record, whether it is a carriage return, a line feed or both.
TEST(ShortlistCsv, AFieldWithALineBreakIsQuoted) {
  const struct {
    QString link;
    QString written;
  } cases[] = {
      {QStringLiteral("a\rb"), QStringLiteral("\"a\rb\"")},
      {QStringLiteral("a\nb"), QStringLiteral("\"a\nb\"")},
      {QStringLiteral("a\r\nb"), QStringLiteral("\"a\r\nb\"")},
      {QStringLiteral("\n"), QStringLiteral("\"\n\"")},
  };
  for (const auto& c : cases) {
    const std::vector<ShortlistEntry> entries{
        {QStringLiteral("ROS 3"), QStringLiteral("ROSE"), QStringLiteral("£1"), SourceIcon::Dvla, c.link, {}}};
    EXPECT_TRUE(QString::fromUtf8(ShortlistCsv(entries))
                    .endsWith(QStringLiteral("\r\nROS 3,ROSE,£1,DVLA,") + c.written + QStringLiteral(",\r\n")))
        << c.link.toStdString();
  }
}

TEST(PlateDrawing, CharactersSitAtTheLegalSizesAndSpacing) {
  const struct {
    const char* registration;
    std::vector<double> lefts;
    std::vector<double> widths;
  } cases[] = {
      // 50 wide, 11 between characters, 33 between the groups, the line centred on 520.
      {"ROS 3", {132.5, 193.5, 254.5, 337.5}, {50, 50, 50, 50}},
      // 1 and I are narrower; repeated spaces count once.
      {"a  1", {211.5, 294.5}, {50, 14}},
      {"AB12 CDE", {59, 120, 181, 206, 289, 350, 411}, {50, 50, 14, 50, 50, 50, 50}},
      {"", {}, {}},
  };
  for (const auto& c : cases) {
    const std::vector<QRectF> boxes = PlateCharacterBoxes(QLatin1String(c.registration));
    ASSERT_EQ(boxes.size(), c.lefts.size()) << c.registration;
    for (size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_DOUBLE_EQ(boxes[i].left(), c.lefts[i]) << c.registration << " character " << i;
      EXPECT_DOUBLE_EQ(boxes[i].width(), c.widths[i]) << c.registration << " character " << i;
      EXPECT_DOUBLE_EQ(boxes[i].height(), 79) << c.registration;
      EXPECT_DOUBLE_EQ(boxes[i].top(), 16) << c.registration;  // centred on the 111 mm plate
    }
  }
}
