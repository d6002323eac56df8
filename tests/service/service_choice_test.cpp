#include "service/service_choice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kRule = ServiceAddressRule();

struct AddressCase {
  const char* address;
  const char* baseUrl;  // nullptr: refused
  const char* problem;  // part of the reason when refused
};

}  // namespace

TEST(ServiceAddress, HttpsAnywhereAndHttpOnlyForThisComputer) {
  const AddressCase cases[] = {
      // https to any host; the base URL always ends in "/" and is written out canonically.
      {"https://plates.example/", "https://plates.example/", nullptr},
      {"https://plates.example", "https://plates.example/", nullptr},
      {"HTTPS://Plates.Example:8443/api", "https://plates.example:8443/api/", nullptr},
      {"  https://plates.example/\n", "https://plates.example/", nullptr},
      {"https://b\u00FCcher.example/", "https://xn--bcher-kva.example/", nullptr},
      // http for loopback only: 127.0.0.0/8, ::1 and localhost.
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/", nullptr},
      {"http://127.254.3.9/x/", "http://127.254.3.9/x/", nullptr},
      {"http://127.1/", "http://127.0.0.1/", nullptr},
      {"http://[::1]:9/", "http://[::1]:9/", nullptr},
      {"http://[0:0:0:0:0:0:0:1]/", "http://[::1]/", nullptr},
      {"http://localhost:8080", "http://localhost:8080/", nullptr},
      {"http://LOCALHOST/", "http://localhost/", nullptr},
      // http anywhere else.
      {"http://example.org/", nullptr, "plain http:// is only allowed for this computer"},
      {"http://128.0.0.1/", nullptr, "plain http://"},
      {"http://10.0.0.1/", nullptr, "plain http://"},
      {"http://127.0.0.1.example.org/", nullptr, "plain http://"},
      {"http://localhost.example.org/", nullptr, "plain http://"},
      {"http://[::2]/", nullptr, "plain http://"},
      {"http://[::ffff:127.0.0.1]/", nullptr, "plain http://"},
      {"http://127.0.0.1\\@example.org/", nullptr, "not a web address"},
      // Other schemes, nothing, and things that are not addresses.
      {"ftp://127.0.0.1/", nullptr, "ftp:// addresses are not used"},
      {"file:///etc/passwd", nullptr, "file:// addresses are not used"},
      {"", nullptr, "empty"},
      {"   ", nullptr, "empty"},
      {"garbage", nullptr, "not a web address"},
      {"https://", nullptr, "names no host"},
      {"https://plates.ex\x01mple/", nullptr, "control characters"},
      {"https://user:secret@plates.example/", nullptr, "no user name, password"},
      {"https://plates.example/?page=1", nullptr, "query"},
      {"https://plates.example/#top", nullptr, "fragment"},
  };
  for (const AddressCase& c : cases) {
    const AddressCheck check = CheckServiceAddress(QString::fromUtf8(c.address));
    if (c.baseUrl) {
      EXPECT_TRUE(check.accepted()) << c.address << ": " << check.problem.toStdString();
      EXPECT_EQ(check.baseUrl, QString::fromUtf8(c.baseUrl)) << c.address;
    } else {
      EXPECT_FALSE(check.accepted()) << c.address;
      EXPECT_TRUE(check.baseUrl.isEmpty()) << c.address;
      EXPECT_TRUE(check.problem.contains(QLatin1String(c.problem))) << c.address << ": " << check.problem.toStdString();
    }
  }
}

TEST(ServiceAddress, OnlyAnEmptyOrInvalidDomainBuildAddressIsAPlaceholder) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},
      {"https://service.tarnwick.invalid/", true},
      {"https://INVALID/", true},
      {"https://plates.example/", false},
      {"https://invalid.example/", false},
      {"http://127.0.0.1:8080/", false},
  };
  for (const auto& [address, placeholder] : cases) {
    EXPECT_EQ(IsPlaceholderAddress(QString::fromUtf8(address)), placeholder) << address;
  }
}

namespace {

struct OrderCase {
  const char* name;
  bool demo;
  std::optional<QString> commandLine;
  std::optional<QString> environment;
  SettingsLookup settings;
  QString buildTime;
  ServiceSource source;
  const char* baseUrl;  // nullptr: refused
  bool settingsRead;
};

const QString kCli = QStringLiteral("https://cli.example/");
const QString kEnv = QStringLiteral("https://env.example/");
const QString kIni = QStringLiteral("https://ini.example/");
const QString kBuild = QStringLiteral("https://build.example/");
const QString kPlaceholder = QStringLiteral("https://service.tarnwick.invalid/");
const SettingsLookup kIniSays{kIni, {}};
const SettingsLookup kIniSilent{};
const SettingsLookup kIniBroken{std::nullopt, QStringLiteral("it is not a regular file")};

}  // namespace

TEST(ServiceChoice, TheFirstSourceThatNamesAServiceWinsAndNoneMeansTheDemo) {
  using S = ServiceSource;
  const OrderCase cases[] = {
      {"all four", false, kCli, kEnv, kIniSays, kBuild, S::CommandLine, "https://cli.example/", false},
      {"no command line", false, {}, kEnv, kIniSays, kBuild, S::Environment, "https://env.example/", false},
      {"settings and build", false, {}, {}, kIniSays, kBuild, S::SettingsFile, "https://ini.example/", true},
      {"build only", false, {}, {}, kIniSilent, kBuild, S::BuildTime, "https://build.example/", true},
      {"placeholder build", false, {}, {}, kIniSilent, kPlaceholder, S::BuiltInDemo, "", true},
      {"nothing", false, {}, {}, kIniSilent, QString(), S::BuiltInDemo, "", true},
      {"--demo beats all", true, {}, kEnv, kIniSays, kBuild, S::BuiltInDemo, "", false},
      {"blank environment",
       false,
       {},
       QStringLiteral("  "),
       kIniSays,
       kBuild,
       S::SettingsFile,
       "https://ini.example/",
       true},
      {"blank setting",
       false,
       {},
       {},
       SettingsLookup{QStringLiteral(""), {}},
       kBuild,
       S::BuildTime,
       "https://build.example/",
       true},
      // A source that names a bad address is refused, never passed over.
      {"empty --service", false, QStringLiteral(""), kEnv, kIniSays, kBuild, S::CommandLine, nullptr, false},
      {"bad environment",
       false,
       {},
       QStringLiteral("http://example.org/"),
       kIniSays,
       kBuild,
       S::Environment,
       nullptr,
       false},
      {"bad setting",
       false,
       {},
       {},
       SettingsLookup{QStringLiteral("ftp://ini.example/"), {}},
       kBuild,
       S::SettingsFile,
       nullptr,
       true},
      {"bad build", false, {}, {}, kIniSilent, QStringLiteral("http://build.example/"), S::BuildTime, nullptr, true},
      {"unreadable settings", false, {}, {}, kIniBroken, kBuild, S::SettingsFile, nullptr, true},
      {"unreadable settings unused",
       false,
       kCli,
       {},
       kIniBroken,
       kBuild,
       S::CommandLine,
       "https://cli.example/",
       false},
  };
  for (const OrderCase& c : cases) {
    int reads = 0;
    ServiceInputs in;
    in.demoRequested = c.demo;
    in.commandLine = c.commandLine;
    in.environment = c.environment;
    in.settingsFile = [&] {
      ++reads;
      return c.settings;
    };
    in.settingsPath = QStringLiteral("/home/u/.config/tarnwick/tarnwick.ini");
    in.buildTime = c.buildTime;
    const ServiceChoice choice = ChooseService(in);
    EXPECT_EQ(choice.source, c.source) << c.name;
    EXPECT_EQ(reads, c.settingsRead ? 1 : 0) << c.name;
    if (c.baseUrl) {
      EXPECT_EQ(choice.baseUrl, QLatin1String(c.baseUrl)) << c.name;
      EXPECT_TRUE(choice.refusal.isEmpty()) << c.name << ": " << choice.refusal.toStdString();
    } else {
      EXPECT_TRUE(choice.baseUrl.isEmpty()) << c.name;
      EXPECT_FALSE(choice.refusal.isEmpty()) << c.name;
    }
  }
}

TEST(ServiceChoice, ARefusalNamesTheAddressWhereItCameFromAndTheRule) {
  const QString path = QStringLiteral("/home/u/.config/tarnwick/tarnwick.ini");
  const QString bad = QStringLiteral("http://example.org/");
  const std::pair<ServiceInputs, const char*> cases[] = {
      {{false, bad, {}, {}, path, {}}, "from --service"},
      {{false, {}, bad, {}, path, {}}, "from the environment variable TARNWICK_SERVICE_URL"},
      {{false,
        {},
        {},
        [&] {
          return SettingsLookup{bad, {}};
        },
        path,
        {}},
       "from the settings file /home/u/.config/tarnwick/tarnwick.ini"},
      {{false, {}, {}, {}, path, bad}, "from the build's default"},
  };
  for (const auto& [in, where] : cases) {
    const QString refusal = ChooseService(in).refusal;
    EXPECT_TRUE(refusal.contains(QStringLiteral("\"http://example.org/\""))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QLatin1String(where))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("plain http:// is only allowed for this computer")))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.endsWith(kRule)) << refusal.toStdString();
  }
  // What cannot be printed safely is written out, and a huge value is cut short.
  ServiceInputs odd;
  odd.commandLine = QStringLiteral("http://a\x1B[2J") + QString(5000, QLatin1Char('x'));
  const QString refusal = ChooseService(odd).refusal;
  EXPECT_FALSE(refusal.contains(QChar(0x1B)));
  EXPECT_TRUE(refusal.contains(QStringLiteral("\\x1b[2J")));
  EXPECT_LT(refusal.size(), 600);
  // So is a direction control, which would turn the rest of the line around.
  ServiceInputs turned;
  turned.commandLine = QStringLiteral("https://plates.example/\u202Eelif");
  const QString told = ChooseService(turned).refusal;
  EXPECT_FALSE(told.contains(QChar(0x202E))) << told.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("https://plates.example/\\u{202e}elif"))) << told.toStdString();
  // The settings file that cannot be read is named with the reason.
  ServiceInputs broken;
  broken.settingsFile = [] { return kIniBroken; };
  broken.settingsPath = path;
  EXPECT_TRUE(ChooseService(broken).refusal.startsWith(
      QStringLiteral("Tarnwick cannot read its settings file /home/u/.config/tarnwick/tarnwick.ini: it is not a "
                     "regular file.")));
}

namespace {

struct SettingsCase {
  const char* name;
  QByteArray content;  // written to the file unless `make` makes something else
  std::function<void(const QString& path)> make;
  std::optional<QString> address;
  const char* error;  // part of the reason, or nullptr
};

}  // namespace

TEST(ServiceSetting, IsReadOnlyFromASmallRegularUtf8File) {
  const qint64 max = 256;
  const SettingsCase cases[] = {
      {"missing", {}, [](const QString&) {}, std::nullopt, nullptr},
      {"before any section", "Service=https://a.example/\n", {}, QStringLiteral("https://a.example/"), nullptr},
      {"in [General]",
       "[General]\r\nService=http://127.0.0.1:8080/\r\n",
       {},
       QStringLiteral("http://127.0.0.1:8080/"),
       nullptr},
      {"spaces and case",
       "; mine\nservice = https://b.example/  \n",
       {},
       QStringLiteral("https://b.example/"),
       nullptr},
      {"other section", "[Other]\nService=https://c.example/\n", {}, std::nullopt, nullptr},
      {"no key", "# nothing here\n", {}, std::nullopt, nullptr},
      {"empty file", "", {}, std::nullopt, nullptr},
      {"exactly the limit",
       "Service=https://d.example/\n;" + QByteArray(max - 28, 'x'),
       {},
       QStringLiteral("https://d.example/"),
       nullptr},
      {"one byte too many",
       "Service=https://d.example/\n;" + QByteArray(max - 27, 'x'),
       {},
       std::nullopt,
       "larger than 256 bytes"},
      {"not UTF-8", "Service=https://\xFF\xFE.example/\n", {}, std::nullopt, "not UTF-8"},
      {"a NUL byte", QByteArray("Service=https://a.example/\0\n", 28), {}, std::nullopt, "NUL byte"},
      {"a folder", {}, [](const QString& p) { QDir().mkpath(p); }, std::nullopt, "not a regular file"},
      {"a link to a device",
       {},
       [](const QString& p) { QFile::link(QStringLiteral("/dev/zero"), p); },
       std::nullopt,
       "not a regular file"},
      {"a pipe",
       {},
       [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); },
       std::nullopt,
       "not a regular file"},
  };
  for (const SettingsCase& c : cases) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("tarnwick.ini"));
    if (c.make) {
      c.make(path);
    } else {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << c.name;
      f.write(c.content);
    }
    const SettingsLookup got = ReadServiceSetting(path, max);
    EXPECT_EQ(got.address, c.address) << c.name;
    if (c.error) {
      EXPECT_TRUE(got.error.contains(QLatin1String(c.error))) << c.name << ": " << got.error.toStdString();
    } else {
      EXPECT_TRUE(got.error.isEmpty()) << c.name << ": " << got.error.toStdString();
    }
  }
}
