#pragma once

#include <QString>
#include <QStringList>
#include <vector>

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

// Words from the system's British English word list that fit a plate (3 to 7
// letters, no apostrophes), for sub-categories drawn from the dictionary itself.
QStringList DictionaryWords(const QString& path, int minLength, int maxLength, int limit, const QString& startsWith);

}  // namespace demo
