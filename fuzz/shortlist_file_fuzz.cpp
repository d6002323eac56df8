// Shortlist files: whatever lies in the file, written by this program, by hand
// or by anything else. What is read is kept within bounds, survives being saved
// and read again, and exports as CSV with one line a plate.

#include <QFile>

#include "details/shortlist.h"
#include "fuzz/fuzz_support.h"
#include "service/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzz::FilePath(QStringLiteral("shortlist.ini"));
  const QString again = fuzz::FilePath(QStringLiteral("saved.ini"));
  fuzz::WriteFile(path, fuzz::Bytes(data, size));
  const std::vector<ShortlistEntry> entries = LoadShortlistFile(path);
  FUZZ_EXPECT(entries.size() <= static_cast<size_t>(kMaxShortlistEntries));
  Shortlist seen;
  for (const ShortlistEntry& e : entries) {
    FUZZ_EXPECT(!e.registration.isEmpty());
    FUZZ_EXPECT(!seen.contains(e.registration));
    seen.add(e);
    for (const QString& value : {e.registration, e.word, e.price, e.link}) {
      FUZZ_EXPECT(!HasControlCharacters(value));
    }
  }
  // What was read survives being saved and read again.
  QFile::remove(again);
  FUZZ_EXPECT(SaveShortlistFile(again, entries).saved);
  FUZZ_EXPECT(LoadShortlistFile(again) == entries);
  // No value holds a line break, so the export has a line for the header and
  // one for each plate.
  FUZZ_EXPECT(ShortlistCsv(entries).count("\r\n") == static_cast<qsizetype>(entries.size()) + 1);
  return 0;
}
