// Saved-search files: whatever lies in the history file, written by this program,
// by hand or by anything else. What is read back is saved and read again.

#include <QFile>

#include "fuzz/fuzz_support.h"
#include "search/history.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzz::FilePath(QStringLiteral("history.ini"));
  const QString again = fuzz::FilePath(QStringLiteral("saved.ini"));
  fuzz::WriteFile(path, fuzz::Bytes(data, size));
  const QStringList words = LoadSearchHistoryFile(path, fuzz::UkLocale());
  FUZZ_EXPECT(words.size() <= kMaxHistoryEntries);
  for (qsizetype i = 0; i < words.size(); ++i) {
    FUZZ_EXPECT(!words.at(i).isEmpty());
    FUZZ_EXPECT(words.at(i) == words.at(i).trimmed());
    for (qsizetype j = 0; j < i; ++j) FUZZ_EXPECT(words.at(i).compare(words.at(j), Qt::CaseInsensitive) != 0);
  }
  // What was read survives being saved and read again.
  QFile::remove(again);
  FUZZ_EXPECT(SaveSearchHistoryFile(again, words));
  FUZZ_EXPECT(LoadSearchHistoryFile(again, fuzz::UkLocale()) == words);
  return 0;
}
