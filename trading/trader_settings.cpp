#include "trading/trader_settings.h"

#include <QDir>
#include <QFileDevice>
#include <string>

namespace {

constexpr const char* kSection = "Trader";

}  // namespace

QString TraderSettingsFileName() {
  return QStringLiteral("tarnwick_trader.ini");
}

TraderSettings LoadTraderSettingsFile(const QString& path) {
  const IniFile ini(path);
  // The contact fields are read as they are written: without control or format
  // characters, and without the spaces at either end that the file drops.
  const auto field = [&ini](const char* key) {
    QString text = WithoutControlCharacters(ini.value(kSection, key));
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' ')) ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' ')) --to;
    return text.mid(from, to - from);
  };
  TraderSettings settings{ini.value(kSection, "Token"), field("Name"), field("Email"), field("Phone")};
  // A token is one line of printable text; anything else was not written by us.
  if (HasControlCharacters(settings.token)) settings.token.clear();
  return settings;
}

FileSaveResult SaveTraderSettingsFile(const QString& path, const TraderSettings& settings, const FileWriter& write) {
  IniFile ini(path);
  ini.setValue(kSection, "Token", settings.token);
  ini.setValue(kSection, "Name", settings.name);
  ini.setValue(kSection, "Email", settings.email);
  ini.setValue(kSection, "Phone", settings.phone);
  // The token is a password: the new file is the owner's alone before it holds it.
  return ini.save(kOwnerReadWrite, write);
}

QString TraderSettingsPath(const QString& documentsDir) {
  return documentsDir.isEmpty() ? QString() : QDir(documentsDir).filePath(TraderSettingsFileName());
}
