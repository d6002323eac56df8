#pragma once

#include <QString>

#include "service/ini_file.h"

// The trader settings file: the token and the three contact fields, in the
// section "Trader" of "tarnwick_trader.ini" in the documents folder. The token
// is a password: the file is readable by its owner only.
struct TraderSettings {
  QString token;
  QString name;
  QString email;
  QString phone;
  bool operator==(const TraderSettings&) const = default;
};

QString TraderSettingsFileName();  // "tarnwick_trader.ini"

// A missing file, section or key reads as empty text. The name, e-mail address
// and phone number are read without control or format characters, as they are
// written; a token that holds one is no token.
TraderSettings LoadTraderSettingsFile(const QString& path);

// The file's path in the documents folder; empty when there is no such folder,
// in which case nothing is read or written.
QString TraderSettingsPath(const QString& documentsDir);

// Writes all four keys through a temporary file that is renamed into place; other
// sections and keys of the file are kept. The new file is made owner-only before
// any byte is written to it. False when it could not be written; the previous
// file is then unchanged. Values are written without control characters; an
// unreadable file at the path is kept aside rather than overwritten.
FileSaveResult SaveTraderSettingsFile(const QString& path, const TraderSettings& settings,
                                      const FileWriter& write = {});
