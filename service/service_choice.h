#pragma once

#include "service/ini_file.h"

#include <QString>
#include <functional>
#include <optional>

// Which web service the client talks to, and which addresses it accepts.

// The places a service address may come from, in the order they are consulted;
// the first that names one wins. When none does, the client runs its own demo
// service.
enum class ServiceSource { CommandLine, Environment, SettingsFile, BuildTime, BuiltInDemo };

// The environment variable and the settings key that may name the service.
inline constexpr char kServiceEnvironmentVariable[] = "TARNWICK_SERVICE_URL";
inline constexpr char kServiceSettingsKey[] = "Service";

// The rule every address must pass, as the program states it.
QString ServiceAddressRule();

// An address checked against the rule: https:// to any host; http:// only to this
// computer (localhost, 127.0.0.0/8, ::1); nothing else. An accepted address comes
// back as the base URL the requests are built on: written out again from its
// parts (so every later reader sees the same host the check saw), ending in "/".
struct AddressCheck {
  QString baseUrl;  // empty when refused
  QString problem;  // why it is refused, in a few words; empty when accepted
  bool accepted() const { return problem.isEmpty(); }
};
AddressCheck CheckServiceAddress(const QString& address);

// True when the build did not really name a service: no address, or a host under
// the reserved .invalid domain, which can never resolve.
bool IsPlaceholderAddress(const QString& address);

// The build's default address, as configured (possibly empty).
QString BuildTimeServiceAddress();

// What the settings file says: its `Service` value, nothing, or why it could not
// be read.
struct SettingsLookup {
  std::optional<QString> address;
  QString error;
};

struct ServiceInputs {
  bool demoRequested = false;          // --demo, or the program that always shows the demo
  std::optional<QString> commandLine;  // --service, when given (even empty)
  std::optional<QString> environment;  // the environment variable, when set
  // Read only when neither the command line nor the environment names a service.
  std::function<SettingsLookup()> settingsFile;
  QString settingsPath;  // for messages
  QString buildTime;
};

struct ServiceChoice {
  ServiceSource source = ServiceSource::BuiltInDemo;
  QString address;  // as it was given
  QString baseUrl;  // what requests are built on; empty for the built-in demo until it runs
  QString refusal;  // the full message when the client must not start; empty otherwise
};

// Goes through the sources in order. A blank environment variable or settings
// value says nothing (so it can be left in place, empty); an address given on
// the command line is always taken at its word. An address that breaks the rule
// is refused: the client never falls back to the demo when it was told otherwise.
ServiceChoice ChooseService(const ServiceInputs& inputs);

// Where the address in use came from, for messages: "--service", "the settings
// file PATH"…
QString DescribeSource(ServiceSource source, const QString& settingsPath);

// Reads the `Service` key of the settings file at `path`: nothing when the file
// or the key is missing; an error when the file is there but not a regular file,
// larger than `maxBytes`, unreadable or not INI text.
SettingsLookup ReadServiceSetting(const QString& path, qint64 maxBytes = kMaxSettingsFileBytes);
