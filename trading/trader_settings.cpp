#include "trading/trader_settings.h"

#include <QDir>

#include <QFileDevice>

// Keys and values are stored as the UTF-8 bytes they are; no wide-char conversion.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <string>

namespace {

constexpr const char* kSection = "Trader";
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool loadIni(CSimpleIniA& ini, const QString& path) {
  const QByteArray bytes = ReadSmallFile(path);
  if (bytes.isEmpty()) return false;
  return ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size())) >= 0;
}

QString value(const CSimpleIniA& ini, const char* key) {
  return QString::fromUtf8(ini.GetValue(kSection, key, ""));
}

}  // namespace

QString TraderSettingsFileName() {
  return QStringLiteral("tarnwick_trader.ini");
}

TraderSettings LoadTraderSettingsFile(const QString& path) {
  CSimpleIniA ini;
  if (!loadIni(ini, path)) return {};
  return {value(ini, "Token"), value(ini, "Name"), value(ini, "Email"), value(ini, "Phone")};
}

bool SaveTraderSettingsFile(const QString& path, const TraderSettings& settings, const FileWriter& write) {
  if (path.isEmpty()) return false;
  CSimpleIniA ini;
  ini.SetSpaces(false);  // "key=value", as other programs write INI files
  loadIni(ini, path);
  ini.SetValue(kSection, "Token", settings.token.toUtf8().constData());
  ini.SetValue(kSection, "Name", settings.name.toUtf8().constData());
  ini.SetValue(kSection, "Email", settings.email.toUtf8().constData());
  ini.SetValue(kSection, "Phone", settings.phone.toUtf8().constData());
  std::string text;
  if (ini.Save(text) < 0) return false;
  // The temporary file starts with the permissions of the file it replaces (or the
  // process's default); it is narrowed before the token goes into it.
  const FileWriter ownerOnlyWrite = [&write](QIODevice& file, const QByteArray& bytes) {
    auto* device = qobject_cast<QFileDevice*>(&file);
    if (!device || !device->setPermissions(kOwnerOnly)) return false;
    return write ? write(file, bytes) : file.write(bytes) == bytes.size();
  };
  return SaveFileAtomically(path, QByteArray::fromStdString(text), kOwnerOnly, ownerOnlyWrite);
}

QString TraderSettingsPath(const QString& documentsDir) {
  return documentsDir.isEmpty() ? QString() : QDir(documentsDir).filePath(TraderSettingsFileName());
}
