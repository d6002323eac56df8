#pragma once

#include <QString>

#include "service/cancel_flag.h"
#include "service/endpoints.h"

// True when anything answers a HEAD of the base URL (any status counts);
// false on any transport failure or time-out, and when `cancel` stops it.
// Never throws.
bool IsServiceReachable(const QString& baseUrl, endpoints::Timeouts timeouts = endpoints::kProbeTimeouts,
                        CancelHandle cancel = {});

// Text of the message shown when the service cannot be reached.
QString NoConnectionMessage();
