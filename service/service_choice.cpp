#include "service/service_choice.h"

#include <QUrl>

// Keys and values are stored as the UTF-8 bytes they are; no wide-char conversion.
#define SI_NO_CONVERSION
// The library's templates are made here, for the one kind of file object the
// program uses, rather than taken from its shared library, which holds every
// kind and would be loaded and relocated at each start.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include "service/ini_file.h"

#ifndef TARNWICK_SERVICE_URL
#error "TARNWICK_SERVICE_URL must be defined by the build (it may be empty)"
#endif

namespace {

constexpr qsizetype kShownAddressMax = 200;

// An address as it may be shown on a terminal or in a box: control and format
// characters written out (a direction control would turn the rest of the line
// around), a huge value cut short.
QString Printable(const QString& text) {
  QString out;
  const QString shown = text.left(kShownAddressMax);
  for (qsizetype i = 0; i < shown.size(); ++i) {
    char32_t c = shown.at(i).unicode();
    qsizetype length = 1;
    if (shown.at(i).isHighSurrogate() && i + 1 < shown.size() && shown.at(i + 1).isLowSurrogate()) {
      c = QChar::surrogateToUcs4(shown.at(i), shown.at(i + 1));
      length = 2;
    }
    const QChar::Category category = QChar::category(c);
    if (c < 0x100 && category == QChar::Other_Control) {
      out += QStringLiteral("\\x%1").arg(static_cast<uint>(c), 2, 16, QLatin1Char('0'));
    } else if (category == QChar::Other_Control || category == QChar::Other_Format) {
      out += QStringLiteral("\\u{%1}").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'));
    } else {
      out += shown.mid(i, length);
    }
    i += length - 1;
  }
  if (text.size() > kShownAddressMax) out += QStringLiteral("\u2026");
  return out;
}

bool IsLoopbackHost(const QString& host) {
  // QUrl has already brought the host into its canonical form: lower case, IPv4
  // in dotted decimal ("127.1" is "127.0.0.1"), IPv6 compressed without brackets.
  if (host == QLatin1String("localhost") || host == QLatin1String("::1")) return true;
  const QStringList parts = host.split(QLatin1Char('.'));
  if (parts.size() != 4 || parts[0] != QLatin1String("127")) return false;
  for (const QString& part : parts) {
    bool ok = false;
    const int octet = part.toInt(&ok);
    if (!ok || octet < 0 || octet > 255 || part.size() > 3) return false;
    for (const QChar ch : part) {
      if (!ch.isDigit()) return false;
    }
  }
  return true;
}

bool IsBlank(const std::optional<QString>& value) {
  return !value || value->trimmed().isEmpty();
}

}  // namespace

QString ServiceAddressRule() {
  return QStringLiteral(
      "A service address must start with https://, or with http:// for this computer only "
      "(localhost, 127.0.0.0/8 or ::1).");
}

AddressCheck CheckServiceAddress(const QString& address) {
  const QString text = address.trimmed();
  if (text.isEmpty()) return {{}, QStringLiteral("the address is empty")};
  if (HasControlCharacters(text)) return {{}, QStringLiteral("the address holds control characters")};
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.scheme().isEmpty()) return {{}, QStringLiteral("it is not a web address")};
  const QString scheme = url.scheme();
  if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) {
    return {{}, QStringLiteral("%1:// addresses are not used").arg(scheme)};
  }
  if (url.host().isEmpty()) return {{}, QStringLiteral("it names no host")};
  if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()) {
    return {{}, QStringLiteral("a service address holds no user name, password, query or fragment")};
  }
  if (scheme == QLatin1String("http") && !IsLoopbackHost(url.host())) {
    return {{}, QStringLiteral("plain http:// is only allowed for this computer")};
  }
  QUrl clean;
  clean.setScheme(scheme);
  clean.setHost(url.host());
  clean.setPort(url.port());
  QString path = url.path(QUrl::FullyEncoded);
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  clean.setPath(path, QUrl::StrictMode);
  if (!clean.isValid()) return {{}, QStringLiteral("it is not a web address")};
  return {clean.toString(QUrl::FullyEncoded), {}};
}

bool IsPlaceholderAddress(const QString& address) {
  if (address.trimmed().isEmpty()) return true;
  const QString host = QUrl(address.trimmed(), QUrl::StrictMode).host();
  return host == QLatin1String("invalid") || host.endsWith(QLatin1String(".invalid"));
}

QString BuildTimeServiceAddress() {
  return QStringLiteral(TARNWICK_SERVICE_URL);
}

QString DescribeSource(ServiceSource source, const QString& settingsPath) {
  switch (source) {
    case ServiceSource::CommandLine:
      return QStringLiteral("--service");
    case ServiceSource::Environment:
      return QStringLiteral("the environment variable %1").arg(QLatin1String(kServiceEnvironmentVariable));
    case ServiceSource::SettingsFile:
      return QStringLiteral("the settings file %1").arg(settingsPath);
    case ServiceSource::BuildTime:
      return QStringLiteral("the build's default");
    case ServiceSource::BuiltInDemo:
      break;
  }
  return QStringLiteral("the built-in demo");
}

ServiceChoice ChooseService(const ServiceInputs& in) {
  if (in.demoRequested) return {};
  const auto take = [&in](ServiceSource source, const QString& address) {
    ServiceChoice choice{source, address, {}, {}};
    const AddressCheck check = CheckServiceAddress(address);
    if (check.accepted()) {
      choice.baseUrl = check.baseUrl;
    } else {
      choice.refusal =
          QStringLiteral("Tarnwick will not use the service address \"%1\" from %2: %3.\n%4")
              .arg(Printable(address), DescribeSource(source, in.settingsPath), check.problem, ServiceAddressRule());
    }
    return choice;
  };
  if (in.commandLine) return take(ServiceSource::CommandLine, *in.commandLine);
  if (!IsBlank(in.environment)) return take(ServiceSource::Environment, *in.environment);
  if (in.settingsFile) {
    const SettingsLookup setting = in.settingsFile();
    if (!setting.error.isEmpty()) {
      ServiceChoice choice{ServiceSource::SettingsFile, {}, {}, {}};
      choice.refusal = QStringLiteral(
                           "Tarnwick cannot read its settings file %1: %2.\n"
                           "Correct or remove the file, or name the service with --service.")
                           .arg(in.settingsPath, setting.error);
      return choice;
    }
    if (!IsBlank(setting.address)) return take(ServiceSource::SettingsFile, *setting.address);
  }
  if (!IsPlaceholderAddress(in.buildTime)) return take(ServiceSource::BuildTime, in.buildTime);
  return {};
}

SettingsLookup ReadServiceSetting(const QString& path, qint64 maxBytes) {
  const SettingsFileRead file = ReadSettingsFile(path, maxBytes);
  if (file.status == SettingsFileRead::Status::Missing) return {};
  if (file.status == SettingsFileRead::Status::Unreadable) return {std::nullopt, file.reason};
  if (const QString problem = TextFileProblem(file.bytes); !problem.isEmpty()) return {std::nullopt, problem};
  CSimpleIniA ini;
  if (ini.LoadData(file.bytes.constData(), static_cast<size_t>(file.bytes.size())) < 0) {
    return {std::nullopt, QStringLiteral("it is not an INI file")};
  }
  // The key may stand before any section, or in [General] as other programs write it.
  for (const char* section : {"", "General"}) {
    if (const char* value = ini.GetValue(section, kServiceSettingsKey, nullptr)) return {QString::fromUtf8(value), {}};
  }
  return {};
}
