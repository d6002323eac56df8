#pragma once

#include <QString>

// The trader's account as the client holds it: the opaque token the service
// issued and whether there is one. Both change together, so the flag always
// matches the token.
struct TraderAccount {
  QString FTraderToken;
  bool FTraderVerified = false;

  void setToken(const QString& token) {
    FTraderToken = token;
    FTraderVerified = !token.isEmpty();
  }
  // Verified with a token: the trader requests may be sent.
  bool usable() const { return FTraderVerified && !FTraderToken.isEmpty(); }
  // Whether a reply to a request sent with `token` still concerns this account:
  // after a sign-out (or a new verification) it is dropped unseen.
  bool holds(const QString& token) const { return usable() && FTraderToken == token; }
};
