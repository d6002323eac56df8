#include "details/plate_details.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
      // The DVLA's price is the whole cost: its fee and VAT are in it.
      {QStringLiteral("£250.00"), SourceIcon::Dvla,
       QStringLiteral("£250.00, including VAT and the £80 DVLA assignment fee")},
      {QStringLiteral("£12,345.67"), SourceIcon::Dvla,
       QStringLiteral("£12,345.67, including VAT and the £80 DVLA assignment fee")},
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

// The warning appears only where reading the word needs the mark's gap closed
// or moved; a plate shown as issued is legal whatever it reads as.
TEST(PlateDetails, MisSpacingIsWarnedOnlyWhereTheWordCrossesOrJoinsTheGroups) {
  const struct {
    const char* registration;
    const char* word;
    const char* shown;  // the reading the warning names; nullptr: no warning
  } cases[] = {
      {"205 E", "ROSE", "205E"},          // joins the two groups
      {"BO 8", "BOB", "BO8"},             //
      {"ROS 3", "rose", "ROS3"},          // any case
      {"R05 EEE", "ROSE", "R05E EE"},     // moves the gap into the second group
      {"808 A", "BOB", nullptr},          // one whole group, digits for letters
      {"KIM 1", "KIM", nullptr},          //
      {"1 DAVE", "DAVE", nullptr},        // either group
      {"ABC 123", "BC", nullptr},         // inside one group
      {"AB12 CDE", "AB12 CDE", nullptr},  // the groups in order, gap and all
      {"MA 2", "SAM", nullptr},           // a mirror reading does not read forwards
      {"AB12 CDE", "ROSE", nullptr},      // no reading at all
      {"RO62 SEE", "ROSE", nullptr},      // hiding characters is not a matter of spacing
      {"ROS 3", "", nullptr},             // found for no word
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.registration) + " / " + c.word);
    const QString warning = MisSpacingWarning(QLatin1String(c.registration), QLatin1String(c.word));
    if (!c.shown) {
      EXPECT_EQ(warning, QString());
      continue;
    }
    EXPECT_TRUE(warning.startsWith(QLatin1String(c.registration) + QStringLiteral(" as drawn here is legal. ")));
    EXPECT_TRUE(warning.contains(QStringLiteral("(%1)").arg(QLatin1String(c.shown))));
  }
  EXPECT_EQ(MisSpacingWarning(QStringLiteral("205 E"), QStringLiteral("rose")),
            QStringLiteral("205 E as drawn here is legal. Closing its gap to read ROSE (205E) would be mis-spacing: an "
                           "offence with a fine of up to £1,000, and the registration can be withdrawn."));
  EXPECT_EQ(
      MisSpacingWarning(QStringLiteral("R05 EEE"), QStringLiteral("ROSE")),
      QStringLiteral("R05 EEE as drawn here is legal. Moving its gap to read ROSE (R05E EE) would be "
                     "mis-spacing: an offence with a fine of up to £1,000, and the registration can be withdrawn."));
}

TEST(PlateDetails, DescribesFormatFitAndCostForAScreenReader) {
  PlateData dvla = Plate(QStringLiteral("ros3"), QStringLiteral("£2,600.00"), SourceIcon::Dvla);
  dvla.mark.clear();  // the characters alone: the issued spacing comes from the rules
  const PlateDetails d = DescribePlate(dvla, QStringLiteral("ROSE"), kToday, kUk);
  EXPECT_EQ(d.registration, QStringLiteral("ROS 3"));
  EXPECT_EQ(d.formatLine, QStringLiteral("Dateless"));
  EXPECT_EQ(d.fitLine, QStringLiteral("Fits any vehicle"));
  EXPECT_FALSE(d.misSpacing.isEmpty());
  // What a screen reader hears follows the cost's rule: no figure adds the fee.
  EXPECT_EQ(d.accessibleSummary,
            QStringLiteral("ROS 3, dateless, fits any vehicle, £2,600.00 including VAT and the DVLA fee"));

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
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(list.add({QStringLiteral("A%1 BC").arg(i), {}, {}, SourceIcon::Dvla, {}, kToday}), Shortlist::Added::Yes);
  }
  // A full list takes no more, and the oldest stays.
  EXPECT_EQ(list.add({QStringLiteral("A200 BC"), {}, {}, SourceIcon::Dvla, {}, kToday}), Shortlist::Added::Full);
  ASSERT_EQ(list.entries().size(), 200u);
  EXPECT_EQ(list.entries().front().registration, QStringLiteral("A199 BC"));
  EXPECT_EQ(list.entries().back().registration, QStringLiteral("A0 BC"));
  EXPECT_FALSE(list.contains(QStringLiteral("A200 BC")));
  // Keeping a plate again moves it to the top instead of listing it twice, full or not.
  EXPECT_EQ(list.add({QStringLiteral("a100  bc"), QStringLiteral("ABC"), {}, SourceIcon::Trader, {}, kToday}),
            Shortlist::Added::Yes);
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

  // A registration longer than any there is, or a word past 32 characters, is
  // no entry: it is dropped, and those around it stay.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[Shortlist]\nCount=4\nRegistration0=ROS 1\nRegistration1=" + QByteArray(524188, 'A') +
          "\nRegistration2=ROS 2\nWord2=" + QByteArray(33, 'W') + "\nRegistration3=AB12 CDE\n");
  f.close();
  std::vector<QString> kept;
  for (const ShortlistEntry& e : LoadShortlistFile(path)) kept.push_back(e.registration);
  EXPECT_EQ(kept, (std::vector<QString>{QStringLiteral("ROS 1"), QStringLiteral("AB12 CDE")}));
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
  // A byte-order mark first, so that spreadsheets read the file as UTF-8 and show "£".
  const QByteArray bom("\xEF\xBB\xBF");
  const QString header = QStringLiteral("Registration,Word,Price,Source,Link,Saved,Low,Typical,High,vs typical\r\n");
  EXPECT_EQ(
      ShortlistCsv(entries),
      bom + (header + QStringLiteral("ROS 3,ROSE,\"£2,600.00\",DVLA,\"https://example.com/a,b\",2026-12-01,,,,\r\n"
                                     "KIM 1,KIM,£99.00,Trader,\"'=HYPERLINK(\"\"http://x\"\")\",,,,,\r\n"))
                .toUtf8());
  EXPECT_EQ(ShortlistCsv({}), bom + header.toUtf8());
  // A valued plate: its three figures and how far its price sits from the
  // typical one, signed (not defused: it is a number).
  std::vector<ShortlistEntry> valued{entries[0], entries[1]};
  valued[0].valuation = ValuationFigures{1900, 2230, 2700};
  valued[1].valuation = ValuationFigures{90, 110, 120};
  const QStringList lines = QString::fromUtf8(ShortlistCsv(valued).mid(3)).split(QStringLiteral("\r\n"));
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral(",1900.00,2230.00,2700.00,+17%"))) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].endsWith(QStringLiteral(",90.00,110.00,120.00,-10%"))) << lines[2].toStdString();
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
                    .endsWith(QStringLiteral("\r\nROS 3,ROSE,£1,DVLA,") + c.written + QStringLiteral(",,,,,\r\n")))
        << c.link.toStdString();
  }
}
