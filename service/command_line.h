#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <optional>

// The command-line conventions every Tarnwick program follows: --help and
// --version print to standard output and end the program with status 0; an
// unknown option, a missing or bad value, or a stray argument is refused on
// standard error with status 2.
//
// The arguments are read before any application object exists, so that --help,
// --version and mistakes work in a terminal without a display.
class ProgramCommandLine {
 public:
  static constexpr int kUsageError = 2;

  ProgramCommandLine(QString program, const QString& description);

  void addOption(const QCommandLineOption& option) { parser_.addOption(option); }
  bool isSet(const QCommandLineOption& option) const { return parser_.isSet(option); }
  QString value(const QCommandLineOption& option) const { return parser_.value(option); }

  // Reads the arguments. Returns the status to end the program with when it is
  // done (help, version, usage error), nothing when it should go on.
  std::optional<int> parse(int argc, char** argv);

  // Reads a whole-number option that must lie within [min, max] into `value`,
  // which is left as it is when the option is absent. A bad value is reported as
  // a usage error and gives false.
  bool readInt(const QCommandLineOption& option, int min, int max, int& value) const;

  // Prints "PROGRAM: message" and how to get help on standard error; returns 2.
  int usageError(const QString& message) const;

  QString helpText() const;
  const QString& program() const { return program_; }

 private:
  QString program_;
  QCommandLineParser parser_;
  QCommandLineOption help_;
  QCommandLineOption version_;
};

// Prints a line on standard error, in the locale's encoding.
void PrintError(const QString& line);
