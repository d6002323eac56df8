// The demo service's reading of registrations: plates typed or posted by anyone
// ("ab12cde", "AB12 CDE"), the readings of short words that a search runs, and
// a word read on a mark ("R05 EEE|ROSE") as a plate's details warn of it.

#include "demo_service/registrations.h"
#include "fuzz/fuzz_support.h"

namespace {

// Before the first age identifier of the current format, and a recent day.
const QDate kDays[] = {QDate(2001, 8, 31), QDate(2025, 6, 15)};

QString Word(const QString& text) {
  QString word;
  for (const QChar c : text.toUpper()) {
    if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
      word += c;
    }
  }
  return word;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 256) return 0;  // plates and words are short; longer text only repeats the same checks
  const QString text = QString::fromUtf8(fuzz::Bytes(data, size));
  for (const QDate& today : kDays) {
    // A registration's display form is read as the same registration.
    if (const std::optional<demo::Registration> plate = demo::ParseRegistration(text, today)) {
      const std::optional<demo::Registration> again = demo::ParseRegistration(plate->text, today);
      FUZZ_EXPECT(again.has_value());
      FUZZ_EXPECT(again->text == plate->text);
      FUZZ_EXPECT(again->format == plate->format);
      FUZZ_EXPECT(again->ageRow == plate->ageRow);
      FUZZ_EXPECT(again->ageRow >= 0 && again->ageRow < static_cast<int>(demo::AgePeriods(today).size()));
    }
    // A word read on a mark: what the reading shows is the mark's own characters.
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
      const QString mark = text.left(bar);
      const registration::WordReading reading = registration::ReadWord(mark, text.mid(bar + 1));
      FUZZ_EXPECT((reading.span == registration::ReadingSpan::None) == reading.shown.isEmpty());
      const QString compact = mark.simplified().toUpper().remove(QLatin1Char(' '));
      FUZZ_EXPECT(compact.contains(QString(reading.shown).remove(QLatin1Char(' '))));
    }
    const QString word = Word(text);
    if (word.size() > 9) continue;
    for (const demo::Reading& reading : demo::ReadingsOf(word, today)) {
      FUZZ_EXPECT(reading.score() >= 1 && reading.score() <= 20);
      FUZZ_EXPECT(!reading.pattern.isEmpty());
    }
  }
  return 0;
}
