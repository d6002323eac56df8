#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "search/criteria.h"

// The vehicle-age row a typed registration ("AB12 CDE", "A123 BCD", "ABC 123A")
// or age identifier ("12", "62") dates from: the row of its period in the list
// the service sent (a current identifier by its code, a year letter by its code
// and its row's "suffix" or "prefix"). nullopt for anything else, including
// dateless plates, which date no vehicle.
std::optional<int> AgeRowForTyped(const QString& typed, const std::vector<AgeRow>& rows, const QDate& today);

// How long a pause may last between two keys typed into the age list for them
// to count as one entry.
inline constexpr int kAgeTypingPauseMs = 1000;
