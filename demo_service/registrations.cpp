#include "demo_service/registrations.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace demo {

namespace {

using registration::detail::AgeIds;
using registration::detail::AgeRowOf;
using registration::detail::Allowed;
using registration::detail::Display;
using registration::detail::Fits;
using registration::detail::Shape;
using registration::detail::Shapes;

// Options per position: the characters that may stand there ('_' = free).
using Options = std::vector<QString>;

// Every pattern of `shape` with one character from each position's options; the
// age pair must be a real identifier (or wholly free). Stops as soon as `emit`
// returns false, so a wide pattern never walks millions of plates.
void Enumerate(const Shape& shape, const Options& options, const QStringList& ageIds,
               const std::function<bool(const QString&)>& emit) {
  const int m = static_cast<int>(shape.classes.size());
  QString current(m, QLatin1Char(' '));
  bool more = true;
  std::function<void(int)> step = [&](int i) {
    if (!more) return;
    if (i == m) {
      if (Fits(shape, current)) more = emit(current);
      return;
    }
    if (shape.classes.at(i) == QLatin1Char('A')) {
      const QString& first = options[i];
      const QString& second = options[i + 1];
      if (first == QLatin1String("_") || second == QLatin1String("_")) {
        if (first != second) return;  // half an age identifier cannot be free
        current[i] = current[i + 1] = QLatin1Char('_');
        step(i + 2);
        return;
      }
      for (const QString& id : ageIds) {
        if (!first.contains(id.at(0)) || !second.contains(id.at(1))) continue;
        current[i] = id.at(0);
        current[i + 1] = id.at(1);
        step(i + 2);
      }
      return;
    }
    for (const QChar c : options[i]) {
      current[i] = c;
      step(i + 1);
    }
  };
  step(0);
}

QChar MirrorOf(QChar c) {
  static const QString same = QStringLiteral("AHIMOTUVWXYE");
  if (same.contains(c)) return c;
  switch (c.unicode()) {
    case '0':
      return QLatin1Char('O');
    case '1':
      return QLatin1Char('I');
    case '3':
      return QLatin1Char('E');
    case '8':
      return QLatin1Char('B');
    case '2':
      return QLatin1Char('S');
    default:
      return QChar();
  }
}

}  // namespace

int ReadingScore(int substitutions, int extras) {
  int score = substitutions == 0 ? 1 : (substitutions <= 2 ? 2 : substitutions);
  score += extras;
  return std::min(score, 20);
}

std::vector<Reading> ReadingsOf(const QString& word, const QDate& today) {
  std::vector<Reading> out;
  std::set<QString> seen;
  const int n = static_cast<int>(word.size());
  if (n < 1 || n > 9) return out;
  const QStringList ids = AgeIds(today);
  // Plates that spell `spelt` with substitutions and up to two free characters
  // before or after it; `dropped` letters of the word are missing from it.
  auto spell = [&](const QString& spelt, int dropped, size_t cap) {
    const int k = static_cast<int>(spelt.size());
    for (const Shape& shape : Shapes()) {
      const int m = static_cast<int>(shape.classes.size());
      for (int extras = 0; extras <= 2; ++extras) {
        if (m != k + extras) continue;
        for (int lead = 0; lead <= extras; ++lead) {
          Options options(m);
          bool possible = true;
          for (int i = 0; i < m && possible; ++i) {
            const int w = i - lead;
            if (w < 0 || w >= k) {
              options[i] = QStringLiteral("_");
              continue;
            }
            for (const QChar c : Allowed(shape.classes.at(i))) {
              if (CharReads(c, spelt.at(w))) options[i] += c;
            }
            possible = !options[i].isEmpty();
          }
          if (!possible) continue;
          Enumerate(shape, options, ids, [&](const QString& compact) {
            const QString pattern = Display(compact, shape.spaceAfter);
            if (!seen.insert(pattern).second) return true;
            int subs = 0;
            for (int i = 0; i < m; ++i) {
              const int w = i - lead;
              if (w >= 0 && w < k && compact.at(i) != spelt.at(w)) ++subs;
            }
            out.push_back({pattern, shape.format, subs, extras, false, dropped});
            return out.size() < cap;
          });
        }
      }
    }
  };
  spell(word, 0, 500);
  // Plates that read as the word in a rear-view mirror: the reversed plate, each
  // character as it looks mirrored.
  for (const Shape& shape : Shapes()) {
    if (shape.classes.size() != word.size()) continue;
    Options options(n);
    bool possible = true;
    for (int i = 0; i < n && possible; ++i) {
      const QChar wanted = word.at(n - 1 - i);
      for (const QChar c : Allowed(shape.classes.at(i))) {
        if (MirrorOf(c) == wanted) options[i] += c;
      }
      possible = !options[i].isEmpty();
    }
    if (!possible) continue;
    Enumerate(shape, options, ids, [&](const QString& compact) {
      const QString pattern = Display(compact, shape.spaceAfter);
      if (seen.insert(pattern).second) out.push_back({pattern, shape.format, 2, 0, true});
      return out.size() < 600;
    });
  }
  // The loosest readings leave out one vowel, as plates often do ("5 MTH" for
  // SMITH); never the first letter, and only of words of four letters or more.
  static const QString kVowels = QStringLiteral("AEIOU");
  for (int i = 1; n >= 4 && i < n; ++i) {
    if (kVowels.contains(word.at(i))) spell(QString(word).remove(i, 1), 1, 700);
  }
  return out;
}

std::vector<Registration> ExpandRange(const QString& pattern, const QDate& today, int cap) {
  std::vector<Registration> out;
  const qsizetype space = pattern.indexOf(QLatin1Char(' '));
  QString compact = pattern.toUpper();
  compact.remove(QLatin1Char(' '));
  const QStringList ids = AgeIds(today);
  std::set<QString> seen;
  for (const Shape& shape : Shapes()) {
    if (shape.classes.size() != compact.size()) continue;
    if (space >= 0 && space != shape.spaceAfter) continue;
    Options options(compact.size());
    bool possible = true;
    for (int i = 0; i < compact.size() && possible; ++i) {
      const QString& allowed = Allowed(shape.classes.at(i));
      if (compact.at(i) == QLatin1Char('_')) {
        options[i] = allowed;
      } else {
        possible = allowed.contains(compact.at(i));
        options[i] = QString(compact.at(i));
      }
    }
    if (!possible) continue;
    if (static_cast<int>(out.size()) >= cap) break;
    Enumerate(shape, options, ids, [&](const QString& plate) {
      if (seen.insert(plate).second) {
        out.push_back({Display(plate, shape.spaceAfter), shape.format, AgeRowOf(shape, plate, ids)});
      }
      return static_cast<int>(out.size()) < cap;
    });
  }
  return out;
}

std::optional<Reading> ReadingOfPlate(const Registration& plate, const QString& word, const QDate& today) {
  std::optional<Reading> best;
  for (const Reading& r : ReadingsOf(word, today)) {
    if (r.pattern.size() != plate.text.size()) continue;
    bool fits = true;
    for (qsizetype i = 0; i < plate.text.size() && fits; ++i) {
      fits = r.pattern.at(i) == QLatin1Char('_') || r.pattern.at(i) == plate.text.at(i);
    }
    if (fits && (!best || r.score() < best->score())) best = r;
  }
  return best;
}

std::vector<Registration> Neighbours(const Registration& plate, const QDate& today, int cap) {
  // One list per changed position, then taken in turn, so that every position
  // has its say.
  std::vector<std::vector<Registration>> byPosition;
  for (qsizetype i = 0; i < plate.text.size(); ++i) {
    if (plate.text.at(i) == QLatin1Char(' ')) continue;
    QString pattern = plate.text;
    pattern[i] = QLatin1Char('_');
    byPosition.emplace_back();
    for (const Registration& r : ExpandRange(pattern, today, 64)) {
      if (r.format == plate.format && r.text != plate.text) byPosition.back().push_back(r);
    }
  }
  std::vector<Registration> out;
  for (size_t k = 0; static_cast<int>(out.size()) < cap; ++k) {
    bool any = false;
    for (const std::vector<Registration>& list : byPosition) {
      if (k >= list.size() || static_cast<int>(out.size()) == cap) continue;
      out.push_back(list[k]);
      any = true;
    }
    if (!any) break;
  }
  return out;
}

uint64_t StableHash(const QString& text, uint64_t seed) {
  uint64_t h = 1469598103934665603ULL ^ seed;
  for (const QChar c : text) {
    h ^= c.unicode();
    h *= 1099511628211ULL;
  }
  return h;
}

char SourceOf(const QString& plateText) {
  const uint64_t h = StableHash(plateText, 17) % 100;
  return h < 55 ? 'd' : (h < 85 ? 'e' : 't');
}

double PriceOf(const Registration& r, int score, char source) {
  QString compact = r.text;
  compact.remove(QLatin1Char(' '));
  const int len = static_cast<int>(compact.size());
  double base = 399;
  switch (r.format) {
    case Format::Dateless: {
      static const double byLength[] = {0, 60000, 25000, 9000, 2600, 1500, 800, 500};
      base = byLength[std::clamp(len, 1, 7)];
      break;
    }
    case Format::Suffix:
      base = len <= 5 ? 650 : (len == 6 ? 500 : 400);
      break;
    case Format::Prefix:
      base = len <= 5 ? 550 : (len == 6 ? 420 : 320);
      break;
    case Format::Current:
      base = 299;
      break;
    case Format::NorthernIreland: {
      // Dateless too, but less sought after than the mainland's.
      static const double byLength[] = {0, 0, 0, 0, 1400, 900, 520, 380};
      base = byLength[std::clamp(len, 4, 7)];
      break;
    }
  }
  const double closeness = score <= 1 ? 1.5 : (score == 2 ? 0.85 : (score <= 5 ? 0.7 : 0.6));
  const double jitter = 0.85 + (StableHash(r.text, 99) % 1000) / 2500.0;
  double price = std::max(250.0, base * closeness * jitter);
  switch (source) {
    case 'e':
      return std::floor(price * 1.1) + 0.99;
    case 't':
      return std::round(price * 1.2 / 50) * 50;
    default:
      return std::round(price);
  }
}

}  // namespace demo
