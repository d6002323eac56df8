#pragma once

// Helpers shared by the fuzz targets: the input as bytes or text, a few leading
// lines split off for the parameters some readers take besides the body, and
// checks that turn a broken promise of a reader into a finding.

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fuzz {

inline QByteArray Bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The input split at its first `count` line feeds: `count` lines (without the
// "\n"), then everything after them. Missing lines are empty.
struct Split {
  std::vector<QByteArray> lines;
  QByteArray rest;
};

inline Split SplitLines(const QByteArray& input, int count) {
  Split split;
  qsizetype from = 0;
  for (int i = 0; i < count; ++i) {
    const qsizetype end = input.indexOf('\n', from);
    if (end < 0) {
      split.lines.push_back(input.mid(from));
      from = input.size();
      continue;
    }
    split.lines.push_back(input.mid(from, end - from));
    from = end + 1;
  }
  split.rest = input.mid(from);
  return split;
}

// The locale the window formats prices with.
inline const QLocale& UkLocale() {
  static const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
  return locale;
}

// A promise a reader makes about its result did not hold: stop with a message
// so that libFuzzer keeps the input as a finding.
[[noreturn]] inline void Broken(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: broken promise: %s\n", file, line, what);
  std::abort();
}

// A folder of the run's own for the targets that read files; it goes when the
// run ends.
inline QString FilePath(const QString& name) {
  static const QTemporaryDir folder;
  if (!folder.isValid()) Broken(__FILE__, __LINE__, "no temporary folder");
  return folder.filePath(name);
}

// Puts `bytes` into the file at `path`, replacing what it held.
inline void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    Broken(__FILE__, __LINE__, "cannot write the input file");
  }
}

}  // namespace fuzz

#define FUZZ_EXPECT(condition)                                        \
  do {                                                                \
    if (!(condition)) ::fuzz::Broken(__FILE__, __LINE__, #condition); \
  } while (false)

// True when `text` has no character of U+0020 or less at either end, as every
// trimmed value read from a reply is.
inline bool IsTrimmed(const QString& text) {
  return text.isEmpty() || (text.front().unicode() > 0x20 && text.back().unicode() > 0x20);
}
