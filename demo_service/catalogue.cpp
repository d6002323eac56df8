#include "demo_service/catalogue.h"

#include <set>

namespace demo {

namespace {

QStringList W(const char* words) {
  return QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Maximal runs of letters and of digits of a compact plate: "AB12CDE" -> AB, 12, CDE.
QStringList Runs(const QString& compact) {
  QStringList runs;
  for (const QChar c : compact) {
    if (runs.isEmpty() || runs.last().back().isDigit() != c.isDigit()) {
      runs << QString(c);
    } else {
      runs.last() += c;
    }
  }
  return runs;
}

bool OneCharacter(const QString& run) {
  return run.count(run.front()) == run.size();
}

bool Palindrome(const QString& run) {
  return std::equal(run.begin(), run.begin() + run.size() / 2, run.rbegin());
}

bool Ascending(const QString& run) {
  for (qsizetype i = 1; i < run.size(); ++i) {
    if (run.at(i).unicode() != run.at(i - 1).unicode() + 1) return false;
  }
  return true;
}

QString CompactOf(const Registration& r) {
  return QString(r.text).remove(QLatin1Char(' '));
}

}  // namespace

const std::vector<Category>& Categories() {
  // Every word here finds plates in a Medium search; a list leaves out any that
  // would not.
  static const std::vector<Category> categories = {
      {QStringLiteral("Animals"),
       QStringLiteral("iAnimals"),
       {{QStringLiteral("Pets"), W("CAT DOG KITTEN RABBIT BUDGIE PUP PET MOG KITTY HORSE MOUSE TOAD NEWT")},
        {QStringLiteral("Wild animals"),
         W("LION TIGER BEAR FOX BADGER OTTER ZEBRA HIPPO APE DEER BOAR SEAL SHARK WHALE PANDA LYNX HARE")},
        {QStringLiteral("Birds"), W("EAGLE OWL ROBIN RAVEN SWAN FALCON KESTREL DOVE GOOSE HEN KITE LARK TIT JAY")}}},
      {QStringLiteral("Arts"),
       QStringLiteral("iArts"),
       {{QStringLiteral("Music"),
         W("JAZZ ROCK BLUES OPERA DRUMS BASS PIANO DISCO SOUL BAND BEAT SONG RAP POP TUNE DJ")},
        {QStringLiteral("Film and stage"), W("DRAMA STAGE CAMEO OSCAR ACT STAR SHOW CAST ROLE MOVIE")}}},
      {QStringLiteral("Food"),
       QStringLiteral("iFood"),
       {{QStringLiteral("Fruit"), W("APPLE PEAR LEMON MANGO PEACH BERRY GRAPE FIG LIME KIWI DATE MELON")},
        {QStringLiteral("Treats"), W("CAKE BUN FUDGE TART PIE JAM TREAT SWEET")},
        {QStringLiteral("Drinks"), W("TEA ALE BEER GIN WINE COLA LATTE RUM MALT CIDER SODA PORT SHERRY")}}},
      {QStringLiteral("Funny"),
       QStringLiteral("iFunny"),
       {{QStringLiteral("Cheeky"), W("SASSY BOSSY LOL OOPS HAHA CHEEK RUDE TEASE SILLY")},
        {QStringLiteral("Nicknames"), W("BOSS GURU HERO LEGEND ACE KING STAR BABE DUDE MATE BRO SIS")},
        {QStringLiteral("Three-letter words"),
         W("ACE ANT BEE BOY CAR CAT DOG EGG FUN GEM HAT JOY KEY LOL MAX OWL PIE RED SKY SUN TOP VIP WIN ZEN ART BIG "
           "HOT")}}},
      {QStringLiteral("History"),
       QStringLiteral("iHistory"),
       {{QStringLiteral("Kings and queens"), W("KING PRINCE DUKE EARL LORD LADY SIR DAME BARON REGAL ROYAL")},
        {QStringLiteral("Ages"), W("ROMAN SAXON CELT STONE IRON BRONZE GEORGE EDWARD")}}},
      {QStringLiteral("Money"),
       QStringLiteral("iMoney"),
       {{QStringLiteral("Wealth"), W("RICH GOLD LOOT BANK LUXE WEALTH GEMS RUBY JEWEL")},
        {QStringLiteral("Trading"), W("DEAL SALE SOLD STOCK TRADE SELL BUY BID SHOP TILL")}}},
      {QStringLiteral("Names"),
       QStringLiteral("iNames"),
       {{QStringLiteral("Boys' names"),
         W("DAVE PAUL TOM SAM BEN JAMES OLLIE HARRY ADAM MIKE KEN LEE ROB ROSS DAN JOE ALI ED")},
        {QStringLiteral("Girls' names"),
         W("ROSE KIM AMY LUCY SARAH EMMA JESS ELLIE MIA ZOE ANNA LIZ AVA EVA ISLA LILY AMELIA")},
        {QStringLiteral("Surnames"), W("JONES BROWN TAYLOR WILSON DAVIES LEE COLE HILL KING HALL REID ROSS BELL")}}},
      {QStringLiteral("Places"),
       QStringLiteral("iPlaces"),
       {{QStringLiteral("Towns"), W("BATH LEEDS DERBY DOVER ELY RYE HULL WELLS ESSEX TRURO POOLE SLOUGH")},
        {QStringLiteral("Countries"), W("WALES ITALY SPAIN MALTA CUBA CHAD IRAN FIJI GREECE KENYA")}}},
      {QStringLiteral("Premium Plates"),
       QStringLiteral("iPremium Plates"),
       {{QStringLiteral("Single letters"), W("A1 B1 C1 D1 E1 K1 M1 S1 1A 1B 7X J1 R1 X1")},
        {QStringLiteral("Two letters"), W("AB1 JB1 MB1 SK1 VIP1 AA1 BB1 JJ1 MM1 VIP")}}},
      {QStringLiteral("Professions"),
       QStringLiteral("iProfessions"),
       {{QStringLiteral("Medical"), W("DOC NURSE MEDIC VET GP SURGEON DR CARE HEAL")},
        {QStringLiteral("Legal and office"), W("JUDGE CLERK BOSS LAW COURT CEO ADMIN")}}},
      {QStringLiteral("Science"),
       QStringLiteral("iScience"),
       {{QStringLiteral("Space"), W("MARS STAR COMET ORBIT VENUS SUN NOVA ASTRO")},
        {QStringLiteral("Elements"), W("GOLD IRON ZINC TIN LEAD CARBON OXYGEN ATOM")}}},
      {QStringLiteral("Sport"),
       QStringLiteral("iSport"),
       {{QStringLiteral("Games"), W("GOLF RUGBY POLO DARTS POOL CHESS GOALS")},
        {QStringLiteral("Winning"), W("WIN GOAL ACE MEDAL CUP TOP BEST FIRST")}}},
      {QStringLiteral("Trades"),
       QStringLiteral("iTrades"),
       {{QStringLiteral("Building"), W("BUILD ROOF PLUMB TILER HOUSE BUILDER")},
        {QStringLiteral("Workshop"), W("TOOLS WELD FORGE CARS MOT GARAGE VALET REPAIR")}}},
      {QStringLiteral("Vehicles"),
       QStringLiteral("iVehicles"),
       {{QStringLiteral("Cars"), W("CAR AUDI BMW MINI JAG VAN TAXI FORD SEAT KIA SAAB LOTUS")},
        {QStringLiteral("Motorsport"), W("RACE RALLY TURBO KART SPEED FAST RACER GTI V8")}}},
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

bool IsOfKind(int kind, const Registration& plate) {
  const QString compact = CompactOf(plate);
  const QStringList runs = Runs(compact);
  auto anyRun = [&](auto&& test) { return std::any_of(runs.begin(), runs.end(), test); };
  switch (kind) {
    case 1:  // short, and patterned
      return compact.size() <= 4 && (IsOfKind(7, plate) || IsOfKind(8, plate) || IsOfKind(9, plate) ||
                                     IsOfKind(10, plate) || IsOfKind(11, plate));
    case 2:
      return plate.format == Format::Dateless || plate.format == Format::NorthernIreland;
    case 3:
      return plate.format == Format::Prefix;
    case 4:
      return plate.format == Format::Suffix;
    case 5:
      return plate.format == Format::Current;
    case 6:
      return compact.size() <= 3;
    case 7:
      return anyRun([](const QString& r) { return r.size() >= 2 && !r.front().isDigit() && OneCharacter(r); });
    case 8:
      return anyRun([](const QString& r) { return r.size() >= 2 && r.front().isDigit() && OneCharacter(r); });
    case 9:  // every group reads the same backwards, one of them three long or more
      return std::all_of(runs.begin(), runs.end(), Palindrome) &&
             anyRun([](const QString& r) { return r.size() >= 3 && !OneCharacter(r); });
    case 10:
      return anyRun([](const QString& r) { return r.size() >= 3 && Ascending(r); });
    case 11:  // a block of letters and a block of digits, each one character repeated, of one length
      return runs.size() == 2 && runs[0].size() == runs[1].size() && runs[0].size() >= 2 && OneCharacter(runs[0]) &&
             OneCharacter(runs[1]);
    default:
      return false;
  }
}

std::vector<Registration> InterestingPlates(int kind, const QDate& today, int count) {
  // Candidates built for the kind from varied letters and digits, kept when
  // they are registrations of that kind.
  static const QString kLetters = QStringLiteral("ABCDEFGHJKLMNOPRSTUVWXY");
  static const QStringList kWords =
      W("ACE ANT BEE BOY CAR DOG EGG FUN GEM HAT JOY KEY MAX OWL PIE RED SKY SUN TOP VIP");
  static const QStringList kIrish = W("KIM LIZ JIM TIM BIZ DIZ AIZ MIA");
  QStringList candidates;
  for (int i = 0; i < 23; ++i) {
    const QString a(kLetters.at(i)), b(kLetters.at((i + 1) % 23)), c(kLetters.at((i + 2) % 23));
    const QString d = QString::number(i % 9 + 1), e = QString::number((i + 1) % 9 + 1);
    const QString word = kWords.at(i % kWords.size());
    const QString id = QStringList{QStringLiteral("11"), QStringLiteral("22"), QStringLiteral("55"),
                                   QStringLiteral("66"), QStringLiteral("18"), QStringLiteral("70")}
                           .at(i % 6);
    switch (kind) {
      case 1:
        candidates << a + a + QStringLiteral(" ") + d << a + QStringLiteral(" ") + d + d
                   << a + b + a + QStringLiteral(" 1") << a + a + QStringLiteral(" ") + d + d
                   << a + QStringLiteral(" 123");
        break;
      case 2:
        candidates << word + QStringLiteral(" ") + d << kIrish.at(i % kIrish.size()) + QStringLiteral(" ") + e;
        break;
      case 3:
        candidates << a + d + QStringLiteral(" ") + word;
        break;
      case 4:
        candidates << word + QStringLiteral(" ") + d + a;
        break;
      case 5:
        candidates << a + b + id + QStringLiteral(" ") + word;
        break;
      case 6:
        candidates << a + QStringLiteral(" ") + d << d + QStringLiteral(" ") + a << a + b + QStringLiteral(" ") + d;
        break;
      case 7:
        candidates << a + a + a + QStringLiteral(" ") + d << d + QStringLiteral(" ") + a + a + a
                   << a + d + QStringLiteral(" ") + b + b + b;
        break;
      case 8:
        candidates << a + QStringLiteral(" ") + d + d + d << a + b + QStringLiteral(" ") + d + d + d + d
                   << a + b + QStringLiteral("11 ") + c + a + b;
        break;
      case 9:
        candidates << a + b + a + QStringLiteral(" ") + d + e + d << a + QStringLiteral(" ") + d + e + e + d;
        break;
      case 10:
        candidates << a + b + c + QStringLiteral(" 1")
                   << a + QStringLiteral(" ") + d + QString::number(i % 9 + 2) + QString::number(i % 9 + 3);
        break;
      case 11:
        candidates << a + a + QStringLiteral(" ") + d + d << a + a + a + QStringLiteral(" ") + d + d + d
                   << d + d + QStringLiteral(" ") + a + a;
        break;
      default:
        return {};
    }
  }
  std::vector<Registration> plates;
  std::set<QString> seen;
  for (const QString& text : candidates) {
    const std::optional<Registration> reg = ParseRegistration(text, today);
    if (!reg || !IsOfKind(kind, *reg) || !seen.insert(reg->text).second) continue;
    plates.push_back(*reg);
    if (static_cast<int>(plates.size()) == count) break;
  }
  return plates;
}

}  // namespace demo
