#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "demo_service/registrations.h"

// Curated themed categories of words, and the kinds of interesting plates.
namespace demo {

struct SubCategory {
  QString label;
  QStringList words;
};

struct Category {
  QString label;
  QString icon;  // "iAnimals" … one of the fourteen icon keys
  std::vector<SubCategory> subs;
};

const std::vector<Category>& Categories();

// "Best Patterns", "Dateless", … in their fixed order (1-based sub numbers).
const QStringList& InterestingKinds();

// Whether a registration is of interesting kind 1 to 11:
//  1 Best Patterns     four characters at most, and one of kinds 7 to 11
//  2 Dateless          no year (mainland or Northern Ireland)
//  3 Prefix, 4 Suffix, 5 Current Style: of that format
//  6 Premium Short     three characters at most
//  7 Repeated Letters  a group of one letter repeated ("AAA 1")
//  8 Repeated Numbers  a group of one digit repeated ("A 777")
//  9 Symmetry          every group reads the same backwards, one of them three long ("ABA 121")
// 10 Sequences         a group of three or more in ascending order ("A 123", "ABC 1")
// 11 Matching Blocks   a letter block and a digit block, each one character, of one length ("AA 11")
bool IsOfKind(int kind, const Registration& plate);

// Up to `count` registrations of the kind, in a fixed order; none for a kind
// outside 1 to 11.
std::vector<Registration> InterestingPlates(int kind, const QDate& today, int count = 20);

}  // namespace demo
