// History entries ("WORD|budget|accuracy|maxage") as they come back out of the
// history file: parsed, labelled for the pop-up and put on top of the list. The
// first line of an input is the entry, each further line an entry already listed.

#include "fuzz/fuzz_support.h"
#include "search/history.h"

namespace {

const QStringList& AgeRows() {
  static const QStringList rows = [] {
    QStringList labels{QStringLiteral("Before 1963")};
    for (int i = 1; i < 70; ++i) labels << QStringLiteral("Period %1").arg(i);
    return labels;
  }();
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString all = QString::fromUtf8(fuzz::Bytes(data, size));
  QStringList listed = all.split(QLatin1Char('\n'));
  const QString entry = listed.takeFirst();
  if (listed.size() > 2 * kMaxHistoryEntries) listed.resize(2 * kMaxHistoryEntries);

  const TSearchCriteria current;
  const HistoryChoices choices{AgeRows(), 20};
  const HistoryEntry parsed = ParseHistoryEntry(entry, current, choices);
  HistoryEntryLabel(entry, choices, fuzz::UkLocale());

  // A saved search's values are ones the form offers, or the form's defaults.
  if (entry.split(QLatin1Char('|')).size() >= 4) {
    FUZZ_EXPECT(IsBudgetChoice(parsed.budget));
    FUZZ_EXPECT(IsAccuracyChoice(parsed.accuracy));
    FUZZ_EXPECT(parsed.maxAge >= -1 && parsed.maxAge + 1 < AgeRows().size());
  }
  // What is saved back reads as what was taken.
  const QString mended = MendedHistoryEntry(entry, choices, fuzz::UkLocale());
  if (mended != entry) {
    const HistoryEntry again = ParseHistoryEntry(mended, current, choices);
    FUZZ_EXPECT(again.budget == parsed.budget && again.accuracy == parsed.accuracy && again.maxAge == parsed.maxAge);
    FUZZ_EXPECT(MendedHistoryEntry(mended, choices, fuzz::UkLocale()) == mended);
  }

  // An entry made from the parsed values reads back as those values.
  if (!parsed.word.contains(QLatin1Char('|'))) {
    const QString made = MakeHistoryEntry(parsed.word, parsed.budget, parsed.accuracy, parsed.maxAge, fuzz::UkLocale());
    if (!made.isEmpty()) {
      const HistoryEntry back = ParseHistoryEntry(made, current, choices);
      FUZZ_EXPECT(back.budget == parsed.budget && back.accuracy == parsed.accuracy && back.maxAge == parsed.maxAge);
      FUZZ_EXPECT(back.word == fuzz::UkLocale().toUpper(parsed.word.trimmed()));
    }
  }

  const qsizetype before = listed.size();
  const bool added = AddHistoryEntry(listed, entry);
  FUZZ_EXPECT(added == !entry.isEmpty());
  if (!added) {
    FUZZ_EXPECT(listed.size() == before);
    return 0;
  }
  FUZZ_EXPECT(listed.size() <= kMaxHistoryEntries);
  FUZZ_EXPECT(listed.front() == entry);
  for (qsizetype i = 1; i < listed.size(); ++i) FUZZ_EXPECT(listed.at(i).compare(entry, Qt::CaseInsensitive) != 0);
  return 0;
}
