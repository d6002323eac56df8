#include "service/command_line.h"

#include <cstdio>

#include "tarnwick_version.h"

namespace {

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

}  // namespace

void PrintError(const QString& line) {
  Print(stderr, line + QLatin1Char('\n'));
}

ProgramCommandLine::ProgramCommandLine(QString program, const QString& description)
    : program_(std::move(program)),
      help_(QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and quit.")),
      version_(QStringList{QStringLiteral("v"), QStringLiteral("version")},
               QStringLiteral("Show the version and quit.")) {
  parser_.setApplicationDescription(description);
  parser_.addOption(help_);
  parser_.addOption(version_);
}

std::optional<int> ProgramCommandLine::parse(int argc, char** argv) {
  QStringList args;
  for (int i = 0; i < argc; ++i) args.append(QString::fromLocal8Bit(argv[i]));
  if (args.isEmpty()) args.append(program_);
  if (!parser_.parse(args)) return usageError(parser_.errorText());
  if (parser_.isSet(help_)) {
    Print(stdout, helpText());
    return 0;
  }
  if (parser_.isSet(version_)) {
    Print(stdout, QStringLiteral("%1 %2\n").arg(program_, QLatin1String(kTarnwickVersion)));
    return 0;
  }
  if (!parser_.positionalArguments().isEmpty()) {
    return usageError(QStringLiteral("unexpected argument '%1'.").arg(parser_.positionalArguments().constFirst()));
  }
  return std::nullopt;
}

bool ProgramCommandLine::readInt(const QCommandLineOption& option, int min, int max, int& value) const {
  if (!parser_.isSet(option)) return true;
  const QString text = parser_.value(option);
  bool ok = false;
  const int number = text.toInt(&ok);  // digits with an optional sign; no blanks, no fractions
  if (ok && number >= min && number <= max) {
    value = number;
    return true;
  }
  usageError(QStringLiteral("--%1 takes a whole number from %2 to %3, not '%4'.")
                 .arg(option.names().constLast())
                 .arg(min)
                 .arg(max)
                 .arg(text));
  return false;
}

int ProgramCommandLine::usageError(const QString& message) const {
  PrintError(QStringLiteral("%1: %2\nTry '%1 --help' for more information.").arg(program_, message));
  return kUsageError;
}

QString ProgramCommandLine::helpText() const {
  // Without an application object the parser cannot name the program itself.
  QString text = parser_.helpText();
  text.replace(QStringLiteral("<executable_name>"), program_);
  return text;
}
