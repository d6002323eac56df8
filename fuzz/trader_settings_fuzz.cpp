// The trader settings file: whatever lies in it, and whatever the fields or the
// service hand the writer. Nothing read may carry a control or format character,
// nothing written may plant, wipe or cut off a key, and every value reads back
// as it was written: without control and format characters, and without spaces
// at either end.
//
// Input: the file's bytes, then "\xFF" and the four values to save (token, name,
// e-mail, phone) separated by "\xFF", a byte that never occurs in UTF-8 text.

#include <QFile>

#include "fuzz/fuzz_support.h"
#include "service/ini_file.h"
#include "trading/trader_settings.h"

namespace {

// What a value reads back as: one line, without the spaces an INI reader trims.
QString Stored(const QString& value) {
  QString v = WithoutControlCharacters(value);
  qsizetype from = 0;
  qsizetype to = v.size();
  while (from < to && v.at(from) == QLatin1Char(' ')) ++from;
  while (to > from && v.at(to - 1) == QLatin1Char(' ')) --to;
  return v.mid(from, to - from);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = fuzz::Bytes(data, size);
  const QList<QByteArray> parts = input.split('\xFF');
  const QString path = fuzz::FilePath(QStringLiteral("tarnwick_trader.ini"));
  QFile::remove(path);
  fuzz::WriteFile(path, parts.value(0));
  const TraderSettings read = LoadTraderSettingsFile(path);
  for (const QString& value : {read.token, read.name, read.email, read.phone}) {
    FUZZ_EXPECT(!HasControlCharacters(value));
  }

  const TraderSettings saved{QString::fromUtf8(parts.value(1)), QString::fromUtf8(parts.value(2)),
                             QString::fromUtf8(parts.value(3)), QString::fromUtf8(parts.value(4))};
  const FileSaveResult result = SaveTraderSettingsFile(path, saved);
  FUZZ_EXPECT(result.saved);
  // A file that could not be read is kept aside whole, never cut short.
  if (!result.keptAsidePath.isEmpty()) {
    QFile aside(result.keptAsidePath);
    FUZZ_EXPECT(aside.open(QIODevice::ReadOnly) && aside.readAll() == parts.value(0));
    aside.close();
    QFile::remove(result.keptAsidePath);
  }
  const TraderSettings again = LoadTraderSettingsFile(path);
  FUZZ_EXPECT(again.token == Stored(saved.token));
  FUZZ_EXPECT(again.name == Stored(saved.name));
  FUZZ_EXPECT(again.email == Stored(saved.email));
  FUZZ_EXPECT(again.phone == Stored(saved.phone));
  return 0;
}
