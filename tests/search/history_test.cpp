/*
 * Exercises the search history helpers: an entry is either a bare word or a word with budget,
 * accuracy and maximum age joined by bars, and the list keeps the newest entry first. Adding,
 * parsing, mending, replacing and labelling entries are checked against HistoryChoices, which
 * carries the form's age rows and its default age. LoadSearchHistoryFile and SaveSearchHistoryFile
 * read and write a SearchHistory section of Count and numbered Word keys, and the file tests feed
 * them hand-written text to check that malformed, huge or oddly keyed content loads only as
 * entries a save would write back, and that a failed save leaves the old file intact.
 */
#include "search/history.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/files.h"

namespace {
// The locale is passed to every helper that builds or loads entries, so the expected labels use
// its currency and digit grouping, as in "£3,000".
const QLocale kUk(QLocale::English, QLocale::UnitedKingdom);

// An ASSERT inside a void helper only ends this helper, so a failed open leaves the file unwritten
// and the caller's later expectations fail instead.
void writeFile(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}
}  // namespace

TEST(SearchHistory, AddingKeepsNewestFirstWithoutRepeats) {
  QStringList list{QStringLiteral("ROSE"), QStringLiteral("KIM|3000|2|0")};
  // The word is trimmed and upper-cased, so " rose " becomes "ROSE|3000|2|-1"; a bare entry with
  // the same word is dropped, while the KIM entry stays second.
  EXPECT_TRUE(AddHistoryEntry(list, MakeHistoryEntry(QStringLiteral(" rose "), 3000, 2, -1, kUk)));
  EXPECT_EQ(list, (QStringList{QStringLiteral("ROSE|3000|2|-1"), QStringLiteral("KIM|3000|2|0")}));  // bare word gone
  // Adding an identical entry moves it to the front rather than repeating it, so the list stays at
  // two.
  AddHistoryEntry(list, MakeHistoryEntry(QStringLiteral("rose"), 3000, 2, -1, kUk));
  EXPECT_EQ(list.size(), 2);
  // The same word with another budget is a different entry: both are kept, newest first.
  AddHistoryEntry(list, MakeHistoryEntry(QStringLiteral("ROSE"), 5000, 2, -1, kUk));
  EXPECT_EQ(list.value(0), QStringLiteral("ROSE|5000|2|-1"));
  EXPECT_EQ(list.value(1), QStringLiteral("ROSE|3000|2|-1"));
  // A word that trims to nothing adds nothing and the call returns false.
  EXPECT_FALSE(AddHistoryEntry(list, MakeHistoryEntry(QStringLiteral("   "), 3000, 2, 0, kUk)));
  // Thirty more additions push the oldest out: the list is capped at 25, with the last one added
  // at the front.
  for (int i = 0; i < 30; ++i) AddHistoryEntry(list, MakeHistoryEntry(QStringLiteral("W%1").arg(i), 3000, 2, 0, kUk));
  EXPECT_EQ(list.size(), 25);
  EXPECT_EQ(list.value(0), QStringLiteral("W29|3000|2|0"));
}

// A value is taken only when the form offers it; anything else becomes the
// form's default for it, so that what the form shows is what a search sends.
TEST(SearchHistory, EntriesTakeOnlyValuesTheFormOffers) {
  // The form's current values are what a bare word or too short an entry falls back to.
  TSearchCriteria current;
  current.Budget = 5000;
  current.Accuracy = 20;
  current.MaxAge = 7;
  HistoryChoices choices;
  for (int i = 0; i < 10; ++i) choices.ageRows << QStringLiteral("Row %1").arg(i);
  // Ten age rows allow a MaxAge from -1 to 8, since the row shown is MaxAge plus one; anything
  // outside falls back to 3.
  choices.defaultMaxAge = 3;
  const struct {
    QString entry;
    QString word;
    qint32 budget, accuracy;
    qint16 maxAge;
  } cases[] = {
      {QStringLiteral("ROSE|1000|1|-1"), QStringLiteral("ROSE"), 1000, 1, -1},
      {QStringLiteral("KIM|999999|20|8"), QStringLiteral("KIM"), 999999, 20, 8},
      {QStringLiteral("BOB|5000|2|0"), QStringLiteral("BOB"), 5000, 2, 0},
      // A bare word, or no entry at all, keeps what the form holds.
      {QStringLiteral("ROSE"), QStringLiteral("ROSE"), 5000, 20, 7},
      {QStringLiteral("A|B"), QStringLiteral("A|B"), 5000, 20, 7},
      {QStringLiteral("KIM|999999|20|3|extra"), QStringLiteral("KIM"), 999999, 20, 3},
      // Values the form has no card or row for: each becomes the form's default.
      {QStringLiteral("ROSE|-2147483648|99|32767"), QStringLiteral("ROSE"), 3000, 2, 3},
      {QStringLiteral("ROSE|x|2|y"), QStringLiteral("ROSE"), 3000, 2, 3},
      {QStringLiteral("ROSE|2000|3|8"), QStringLiteral("ROSE"), 3000, 2, 8},
      {QStringLiteral("ROSE|0|0|-2"), QStringLiteral("ROSE"), 3000, 2, 3},
      {QStringLiteral("ROSE|1000000|21|9"), QStringLiteral("ROSE"), 3000, 2, 3},  // 10 rows: MaxAge 8 is the last
      {QStringLiteral("ROSE|1000|1|65536"), QStringLiteral("ROSE"), 1000, 1, 3},  // would wrap to 0 as a short
      {QStringLiteral("ROSE|4294968296|4294967297|4294967295"), QStringLiteral("ROSE"), 3000, 2, 3},
  };
  for (const auto& c : cases) {
    // Budgets other than 1000, 3000, 5000 or 999999 fall back to 3000 and accuracies other than 1,
    // 2 or 20 to 2, each field checked on its own, so "ROSE|1000|1|65536" keeps budget and
    // accuracy but gets age 3.
    const HistoryEntry e = ParseHistoryEntry(c.entry, current, choices);
    EXPECT_EQ(e.word, c.word) << c.entry.toStdString();
    EXPECT_EQ(e.budget, c.budget) << c.entry.toStdString();
    EXPECT_EQ(e.accuracy, c.accuracy) << c.entry.toStdString();
    EXPECT_EQ(e.maxAge, c.maxAge) << c.entry.toStdString();
  }
  // Without an age list no age is one it holds: the criteria's own default.
  EXPECT_EQ(ParseHistoryEntry(QStringLiteral("ROSE|1000|1|4"), current, HistoryChoices()).maxAge, 0);
}

// What is saved back is what was taken: the entry with the values it was read as.
TEST(SearchHistory, AnEntryIsSavedBackAsItWasTaken) {
  // Three rows allow MaxAge -1, 0 or 1, and 1 is the default age.
  const HistoryChoices choices{{QStringLiteral("Any age"), QStringLiteral("2001 on"), QStringLiteral("2010 on")}, 1};
  const struct {
    QString entry;
    QString mended;
  } cases[] = {
      {QStringLiteral("ROSE|-2147483648|99|32767"), QStringLiteral("ROSE|3000|2|1")},
      {QStringLiteral("rose|5000|20|-1"), QStringLiteral("ROSE|5000|20|-1")},
      {QStringLiteral("ROSE|5000|20|-1"), QStringLiteral("ROSE|5000|20|-1")},
      {QStringLiteral("KIM|1000|1|0|extra"), QStringLiteral("KIM|1000|1|0")},
      {QStringLiteral("DAVE"), QStringLiteral("DAVE")},
      {QStringLiteral("A|B"), QStringLiteral("A|B")},
  };
  // The entry is rebuilt from its parsed values: "ROSE|-2147483648|99|32767" becomes
  // "ROSE|3000|2|1", the word is upper-cased, a fifth field is dropped, and a bare word or
  // two-field text is returned as it stands.
  for (const auto& c : cases) EXPECT_EQ(MendedHistoryEntry(c.entry, choices, kUk), c.mended) << c.entry.toStdString();

  QStringList list{QStringLiteral("KIM|1000|1|0"), QStringLiteral("ROSE|3000|2|1"),
                   QStringLiteral("ROSE|-2147483648|99|32767"), QStringLiteral("DAVE")};
  // In its place; an equal entry elsewhere goes, so the list holds it once.
  EXPECT_TRUE(ReplaceHistoryEntry(list, QStringLiteral("ROSE|-2147483648|99|32767"), QStringLiteral("ROSE|3000|2|1")));
  EXPECT_EQ(list,
            (QStringList{QStringLiteral("KIM|1000|1|0"), QStringLiteral("ROSE|3000|2|1"), QStringLiteral("DAVE")}));
  // The old entry is found regardless of letter case, and the new one takes its position at the
  // front.
  EXPECT_TRUE(ReplaceHistoryEntry(list, QStringLiteral("kim|1000|1|0"), QStringLiteral("KIM|1000|1|2")));
  EXPECT_EQ(list.value(0), QStringLiteral("KIM|1000|1|2"));
  const QStringList before = list;
  // Replacing an entry with itself, naming an entry that is absent, or giving an empty replacement
  // all return false and leave the list exactly as it was.
  EXPECT_FALSE(ReplaceHistoryEntry(list, QStringLiteral("DAVE"), QStringLiteral("DAVE")));
  EXPECT_FALSE(ReplaceHistoryEntry(list, QStringLiteral("BOB|1000|1|0"), QStringLiteral("BOB|1000|1|1")));
  EXPECT_FALSE(ReplaceHistoryEntry(list, QStringLiteral("DAVE"), QString()));
  EXPECT_EQ(list, before);
}

TEST(SearchHistory, LabelsReadAsOneLine) {
  const HistoryChoices choices{{QStringLiteral("Any age"), QStringLiteral("2001 on")}, 0};
  // The parts of a label are joined by a middle dot with two spaces on each side.
  const QString dot = QStringLiteral("  \u00B7  ");
  const struct {
    QString entry;
    HistoryChoices choices;
    QString label;
  } cases[] = {
      {QStringLiteral("ROSE|3000|2|-1"), choices,
       QStringLiteral("ROSE") + dot + QStringLiteral("£3,000") + dot + QStringLiteral("Medium") + dot +
           QStringLiteral("Any age")},
      {QStringLiteral("KIM|999999|20|0"), choices,
       QStringLiteral("KIM") + dot + QStringLiteral("No budget") + dot + QStringLiteral("Go Wild") + dot +
           QStringLiteral("2001 on")},
      // The values the entry is taken as, not the ones the file holds.
      {QStringLiteral("BOB|1000|1|40"), choices,
       QStringLiteral("BOB") + dot + QStringLiteral("£1,000") + dot + QStringLiteral("Exact") + dot +
           QStringLiteral("2001 on")},
      {QStringLiteral("ROSE|-2147483648|99|32767"), choices,
       QStringLiteral("ROSE") + dot + QStringLiteral("£3,000") + dot + QStringLiteral("Medium") + dot +
           QStringLiteral("2001 on")},
      // No age list: no row to name.
      {QStringLiteral("ROSE|3000|2|-1"), HistoryChoices(),
       QStringLiteral("ROSE") + dot + QStringLiteral("£3,000") + dot + QStringLiteral("Medium")},
      {QStringLiteral("ROSE"), choices, QStringLiteral("ROSE")},
  };
  // Each label names the values the entry is taken as: 999999 reads as "No budget", accuracy 1, 2
  // and 20 as Exact, Medium and Go Wild, and the age is the row at MaxAge plus one, so -1 names
  // "Any age".
  for (const auto& c : cases) EXPECT_EQ(HistoryEntryLabel(c.entry, c.choices, kUk), c.label);
  // The popup grows by 38 per row up to four rows (42, 118, 156) and stays at 190 from five rows
  // on, 25 included.
  EXPECT_EQ(HistoryPopupHeight(1), 42);
  EXPECT_EQ(HistoryPopupHeight(3), 118);
  EXPECT_EQ(HistoryPopupHeight(4), 156);
  EXPECT_EQ(HistoryPopupHeight(5), 190);
  EXPECT_EQ(HistoryPopupHeight(25), 190);
}

TEST(SearchHistory, FileRoundTripAndTolerantLoading) {
  QTemporaryDir dir;
  const QString path = dir.filePath(SearchHistoryFileName());
  // A file that does not exist loads as an empty list rather than failing.
  EXPECT_TRUE(LoadSearchHistoryFile(path, kUk).isEmpty());  // missing file

  // Count=6 covers Word0 to Word5: the padded word is trimmed, the repeat of ROSE and the empty
  // Word2 are skipped, the missing Word4 is passed over, and the other section is left for the
  // save below.
  writeFile(path,
            "; written by hand\n[Other]\nkeep=1\n[SearchHistory]\nCount=6\nWord0=  rose \nWord1=ROSE\nWord2=\n"
            "Word3=kim|3000|2|0\nWord5=bob\n");
  EXPECT_EQ(LoadSearchHistoryFile(path, kUk),
            (QStringList{QStringLiteral("ROSE"), QStringLiteral("KIM|3000|2|0"), QStringLiteral("BOB")}));

  QStringList list;
  // Twenty-six additions leave 25 entries, so the save must write exactly Word0 to Word24.
  for (int i = 0; i < 26; ++i) AddHistoryEntry(list, MakeHistoryEntry(QStringLiteral("W%1").arg(i), 3000, 2, 0, kUk));
  ASSERT_TRUE(SaveSearchHistoryFile(path, list));
  const QByteArray text = ReadBytes(path);
  EXPECT_TRUE(text.contains("[SearchHistory]"));
  // Either spacing around the equals sign is accepted, as the test does not fix how the writer
  // spaces its keys.
  EXPECT_TRUE(text.contains("Count = 25") || text.contains("Count=25")) << text.constData();
  EXPECT_TRUE(text.contains("Word24"));
  EXPECT_FALSE(text.contains("Word25"));
  // The save keeps the Other section that the hand-written file held.
  EXPECT_TRUE(text.contains("keep"));  // other sections survive
  // Count is written ahead of the first word.
  EXPECT_LT(text.indexOf("Count"), text.indexOf("Word0"));
  // Loading what was saved gives back the same list, order included.
  EXPECT_EQ(LoadSearchHistoryFile(path, kUk), list);

  // A huge Count with few keys does not hang; bytes that are not text make the
  // file unreadable as a whole, not read in part.
  writeFile(path, "[SearchHistory]\nCount=2000000000\nWord1=ok\n");
  // Only Word1 exists, so the huge Count yields one entry, upper-cased.
  EXPECT_EQ(LoadSearchHistoryFile(path, kUk), QStringList{QStringLiteral("OK")});
  writeFile(path, "[SearchHistory]\nCount=2000000000\nWord1=ok\n\xFF\xFEgarbage");
  // Bytes that are not valid text reject the whole file: even the readable Word1 is not returned.
  EXPECT_TRUE(LoadSearchHistoryFile(path, kUk).isEmpty());
  writeFile(path, "[SearchHistory]\nCount=abc\nWord0=x\n");
  // A Count that is not a number yields nothing, even with a Word0 present.
  EXPECT_TRUE(LoadSearchHistoryFile(path, kUk).isEmpty());
  // Control and format characters in a value are not read back, so what is
  // loaded is what the next save writes: a direction override cannot turn a
  // row's text around.
  writeFile(path,
            "[SearchHistory]\r\nCount=4\r\nWord0=KIM\x03|3000|2|0\r\nWord1=\x02\x7F\r\n"
            "Word2=stra\xC3\x9F"
            "e\x01\r\nWord3=\xE2\x80\xAE"
            "ESOR\xE2\x80\xAC|1000|1|2\xEF\xBB\xBF\r\n");
  // Control, direction and byte-order characters are dropped and the rest upper-cased, which can
  // lengthen a word; Word1 holds nothing else and so yields no entry.
  EXPECT_EQ(LoadSearchHistoryFile(path, kUk),
            (QStringList{QStringLiteral("KIM|3000|2|0"), QStringLiteral("STRASSE"), QStringLiteral("ESOR|1000|1|2")}));
  // A word far longer than any search is left out, not cut.
  writeFile(path, QByteArray("[SearchHistory]\nCount=3\nWord0=") + QByteArray(kMaxHistoryWordLength + 1, 'A') +
                      "|3000|2|0\nWord1=" + QByteArray(kMaxHistoryWordLength, 'B') +
                      "\nWord2=" + QByteArray(400000, 'C') + "\n");
  // A word one character over kMaxHistoryWordLength, and one far over, are skipped whole; a word
  // exactly at the limit is kept.
  EXPECT_EQ(LoadSearchHistoryFile(path, kUk), QStringList{QString(kMaxHistoryWordLength, QLatin1Char('B'))});
}

TEST(SearchHistory, SaveReplacesTheFileAtomically) {
  QTemporaryDir dir;
  const QString path = dir.filePath(SearchHistoryFileName());
  // Each save replaces the whole file rather than adding to it.
  ASSERT_TRUE(SaveSearchHistoryFile(path, {QStringLiteral("A|1|1|1")}));
  // Saving an empty list still writes a Count key.
  ASSERT_TRUE(SaveSearchHistoryFile(path, {}));
  EXPECT_TRUE(ReadBytes(path).contains("Count"));
  // Only the history file remains, so any temporary file used to write it is gone after a save.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{SearchHistoryFileName()});  // no leftovers
  // An unwritable target fails without touching anything.
  EXPECT_FALSE(SaveSearchHistoryFile(dir.filePath(QStringLiteral("missing/dir/h.ini")), {QStringLiteral("A")}));
}

// The injected FileWriter performs the actual write, so a disk that fills up part-way can be
// simulated without a real full disk.
TEST(SearchHistory, AWriteThatFailsHalfWayLeavesTheOldFileAsItWas) {
  QTemporaryDir dir;
  const QString path = dir.filePath(SearchHistoryFileName());
  ASSERT_TRUE(SaveSearchHistoryFile(path, {QStringLiteral("ROSE|3000|2|-1"), QStringLiteral("KIM|1000|1|4")}));
  const QByteArray before = ReadBytes(path);
  // The disk fills up half-way through the new content.
  const FileWriter failingHalfWay = [](QIODevice& file, const QByteArray& bytes) {
    // Half the new bytes reach the file before failure is reported.
    file.write(bytes.left(bytes.size() / 2));
    return false;
  };
  EXPECT_FALSE(SaveSearchHistoryFile(path, {QStringLiteral("DAVE|5000|20|2")}, failingHalfWay));
  // The partly written bytes never reach the target file: its content is byte for byte what the
  // first save wrote, and no other file is left behind.
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{SearchHistoryFileName()});
}

TEST(SearchHistory, KeysAreReadByIndexWhateverTheirCaseOrNumber) {
  const struct {
    const char* name;
    QByteArray file;
    QStringList expected;
  } cases[] = {
      {"keys in another letter case",
       "[searchhistory]\ncount=2\nword0=rose\nWORD1=kim\n",
       {QStringLiteral("ROSE"), QStringLiteral("KIM")}},
      {"a stray key at the 32-bit limit",
       "[SearchHistory]\nCount=3\nWord0=a1\nWord1=b2\nWord2=c3\nWord2147483647=x\nWord99999999999999999999=y\n",
       {QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("C3")}},
      {"keys out of order and padded indices",
       "[SearchHistory]\nCount=3\nWord2=c\nWord01=z\nWord0=a\n",
       {QStringLiteral("A"), QStringLiteral("C")}},
      // The reproducer: only the stray key, no Count.
      {"stray key alone",
       QByteArray::fromHex("5b536561726368486973746f72795d0a576f7264323134373438333634373d780a"),
       {}},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath(SearchHistoryFileName());
  for (const auto& c : cases) {
    writeFile(path, c.file);
    // Section and key names match in any letter case; keys with padded indices, or at or past the
    // 32-bit limit, are not read as entries, so the padded Word01 counts for nothing and Count=3
    // yields only the entries at 0 and 2.
    EXPECT_EQ(LoadSearchHistoryFile(path, kUk), c.expected) << c.name;
  }
  const struct {
    const char* key;
    qint64 index;
  } keys[] = {{"Word0", 0},
              {"word12", 12},
              {"WORD7", 7},
              {"Word", -1},
              {"Word01", -1},
              {"Word-1", -1},
              {"Word2147483647", 2147483647},
              {"Count", -1}};
  // The index is the number after a "Word" prefix in any case; a missing number, a leading zero, a
  // sign or another key name gives -1, while 2147483647 is still returned as a number.
  for (const auto& k : keys) EXPECT_EQ(HistoryKeyIndex(QLatin1String(k.key)), k.index) << k.key;
}

TEST(SearchHistory, AHugeCountReadsOnlyTheKeysPresentAndStopsAtTwentyFive) {
  QTemporaryDir dir;
  const QString path = dir.filePath(SearchHistoryFileName());
  // The key near Count's end is present but comes far after the forty low indices.
  QByteArray file = "[SearchHistory]\nCount=2000000000\nWord1999999999=last\n";
  for (int i = 0; i < 40; ++i) file += "Word" + QByteArray::number(i) + "=w" + QByteArray::number(i) + "\n";
  writeFile(path, file);
  // Keys are taken in index order and loading stops once 25 entries are read, so only W0 to W24
  // come back and the distant key is never reached.
  const QStringList list = LoadSearchHistoryFile(path, kUk);
  ASSERT_EQ(list.size(), 25);
  EXPECT_EQ(list.first(), QStringLiteral("W0"));
  EXPECT_EQ(list.last(), QStringLiteral("W24"));
}
