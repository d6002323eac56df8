#include "demo_service/catalogue.h"

#include <QFile>

namespace demo {

namespace {
QStringList W(const char* words) { return QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts); }
}  // namespace

const std::vector<Category>& Categories() {
  static const std::vector<Category> categories = {
      {QStringLiteral("Animals"), QStringLiteral("iAnimals"),
       {{QStringLiteral("Pets"), W("CAT DOG PUPPY KITTEN RABBIT HAMSTER PONY BUDGIE GOLDIE")},
        {QStringLiteral("Wild animals"), W("LION TIGER BEAR WOLF FOX BADGER OTTER ZEBRA RHINO HIPPO")},
        {QStringLiteral("Birds"), W("EAGLE HAWK OWL ROBIN WREN RAVEN SWAN FALCON KESTREL")}}},
      {QStringLiteral("Arts"), QStringLiteral("iArts"),
       {{QStringLiteral("Music"), W("JAZZ ROCK BLUES OPERA DRUMS BASS PIANO DISCO SOUL")},
        {QStringLiteral("Film and stage"), W("FILM ACTOR DRAMA STAGE SCENE CAMEO OSCAR")}}},
      {QStringLiteral("Food"), QStringLiteral("iFood"),
       {{QStringLiteral("Fruit"), W("APPLE PEAR PLUM LEMON MANGO PEACH BERRY GRAPE")},
        {QStringLiteral("Treats"), W("CAKE BUN TOFFEE FUDGE SCONE TART PIE")},
        {QStringLiteral("Drinks"), W("TEA ALE BEER GIN WINE COLA LATTE")}}},
      {QStringLiteral("Funny"), QStringLiteral("iFunny"),
       {{QStringLiteral("Cheeky"), W("CHEEKY SASSY BOSSY NOSY LOL OOPS HAHA")},
        {QStringLiteral("Nicknames"), W("BOSS GURU HERO LEGEND ACE CHAMP")}}},
      {QStringLiteral("History"), QStringLiteral("iHistory"),
       {{QStringLiteral("Kings and queens"), W("KING QUEEN PRINCE DUKE EARL LORD LADY")},
        {QStringLiteral("Ages"), W("ROMAN SAXON VIKING NORMAN TUDOR")}}},
      {QStringLiteral("Money"), QStringLiteral("iMoney"),
       {{QStringLiteral("Wealth"), W("RICH CASH GOLD LOOT BANK FUNDS")},
        {QStringLiteral("Trading"), W("DEAL SALE SOLD STOCK TRADE")}}},
      {QStringLiteral("Names"), QStringLiteral("iNames"),
       {{QStringLiteral("Boys' names"), W("DAVE JOHN PAUL MARK TOM SAM BEN JAMES OLLIE HARRY ADAM")},
        {QStringLiteral("Girls' names"), W("ROSE KIM AMY LUCY SARAH EMMA JESS ELLIE MIA ZOE ANNA")},
        {QStringLiteral("Surnames"), W("SMITH JONES BROWN TAYLOR WILSON DAVIES EVANS")}}},
      {QStringLiteral("Places"), QStringLiteral("iPlaces"),
       {{QStringLiteral("Towns"), W("BATH YORK LEEDS DERBY DOVER ELY RYE")},
        {QStringLiteral("Countries"), W("WALES ITALY SPAIN CHINA INDIA PERU")}}},
      {QStringLiteral("Premium Plates"), QStringLiteral("iPremium Plates"),
       {{QStringLiteral("Single letters"), W("A1 B1 C1 D1 E1 K1 M1 S1")},
        {QStringLiteral("Two letters"), W("AB1 JB1 MB1 SK1 VIP1")}}},
      {QStringLiteral("Professions"), QStringLiteral("iProfessions"),
       {{QStringLiteral("Medical"), W("DOC NURSE MEDIC VET DENTIST")},
        {QStringLiteral("Legal and office"), W("LAWYER JUDGE CLERK BOSS")}}},
      {QStringLiteral("Science"), QStringLiteral("iScience"),
       {{QStringLiteral("Space"), W("MARS MOON STAR COMET ORBIT VENUS")},
        {QStringLiteral("Elements"), W("GOLD IRON NEON ZINC TIN LEAD")}}},
      {QStringLiteral("Sport"), QStringLiteral("iSport"),
       {{QStringLiteral("Games"), W("GOLF RUGBY TENNIS POLO DARTS POOL")},
        {QStringLiteral("Winning"), W("WIN GOAL CHAMP ACE MEDAL")}}},
      {QStringLiteral("Trades"), QStringLiteral("iTrades"),
       {{QStringLiteral("Building"), W("BUILD ROOF PLUMB SPARKS TILER")},
        {QStringLiteral("Workshop"), W("TOOLS WELD FORGE CARS MOT")}}},
      {QStringLiteral("Vehicles"), QStringLiteral("iVehicles"),
       {{QStringLiteral("Cars"), W("CAR AUDI BMW MINI JAG VAN TAXI")},
        {QStringLiteral("Motorsport"), W("RACE RALLY TURBO DRIFT KART")}}},
  };
  return categories;
}

const QStringList& InterestingKinds() {
  static const QStringList kinds = {
      QStringLiteral("Best Patterns"),    QStringLiteral("Dateless"),         QStringLiteral("Prefix"),
      QStringLiteral("Suffix"),           QStringLiteral("Current Style"),    QStringLiteral("Premium Short"),
      QStringLiteral("Repeated Letters"), QStringLiteral("Repeated Numbers"), QStringLiteral("Symmetry"),
      QStringLiteral("Sequences"),        QStringLiteral("Matching Blocks")};
  return kinds;
}

QStringList DictionaryWords(const QString& path, int minLength, int maxLength, int limit, const QString& startsWith) {
  QStringList words;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return words;
  while (!file.atEnd() && words.size() < limit) {
    const QString w = QString::fromUtf8(file.readLine()).trimmed();
    if (w.size() < minLength || w.size() > maxLength) continue;
    bool plain = true;
    for (const QChar c : w) plain = plain && c.unicode() < 128 && c.isLower();
    if (!plain || !w.startsWith(startsWith, Qt::CaseInsensitive)) continue;
    words << w.toUpper();
  }
  return words;
}

}  // namespace demo
