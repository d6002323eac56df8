#pragma once

// The dictionary scripts: "getcats.php" (the category tree), "getcatlist.php"
// (the words of a sub-category with their plate counts) and "getinteresting.php"
// (plates of one interesting pattern kind). Header-only: compiled in the
// server's unit.

#include <QStringList>
#include <functional>

#include "demo_service/catalogue.h"
#include "demo_service/service_core.h"

namespace demo {

class DictionaryScripts {
 public:
  // plateCount: how many plates a search for the word offers.
  DictionaryScripts(ServiceCore& core, std::function<int(const QString&)> plateCount)
      : core_(core), plateCount_(std::move(plateCount)) {}

  void categories(httplib::Response& res) const {
    QString xml = kXmlDeclaration + QStringLiteral("<categories>\n");
    for (const Category& c : Categories()) {
      xml += QStringLiteral("  <node label=\"%1\" icon=\"%2\">\n").arg(Esc(c.label), Esc(c.icon));
      for (const SubCategory& s : c.subs) xml += QStringLiteral("    <node label=\"%1\"/>\n").arg(Esc(s.label));
      if (c.label == QLatin1String("Funny")) {
        xml += QStringLiteral("    <node label=\"Three-letter words\"/>\n");
      }
      xml += QStringLiteral("  </node>\n");
    }
    Xml(res, xml + QStringLiteral("</categories>\n"));
  }

  void categoryList(const httplib::Request& req, httplib::Response& res) const {
    const QString cat = Param(req, "cat");
    const QString label = Param(req, "sublabel");
    bool ok = false;
    const int subnum = Param(req, "subnum").toInt(&ok);
    if (cat.isEmpty() || !ok) {
      res.status = 400;
      Text(res, QStringLiteral("ERROR|The list needs cat, subnum and sublabel."));
      return;
    }
    core_.delay();
    QStringList words;
    for (const Category& c : Categories()) {
      if (c.label.compare(cat, Qt::CaseInsensitive) != 0) continue;
      for (int i = 0; i < static_cast<int>(c.subs.size()); ++i) {
        if (c.subs[i].label == label || (label.isEmpty() && i + 1 == subnum)) words = c.subs[i].words;
      }
    }
    if (label == QLatin1String("Three-letter words")) {
      words = DictionaryWords(core_.options.wordList, 3, 3, 40, QString());
    }
    QString xml = kXmlDeclaration + QStringLiteral("<list>\n");
    for (const QString& w : words) {
      xml += QStringLiteral("  <item label=\"%1\" plates=\"%2\"/>\n").arg(Esc(w)).arg(plateCount_(w));
    }
    Xml(res, xml + QStringLiteral("</list>\n"));
  }

  void interesting(const httplib::Request& req, httplib::Response& res) const {
    bool ok = false;
    const int subnum = Param(req, "subnum").toInt(&ok);
    if (!ok) {
      res.status = 400;
      Text(res, QStringLiteral("ERROR|The list needs subnum."));
      return;
    }
    core_.delay();
    QString xml = kXmlDeclaration + QStringLiteral("<list>\n");
    for (const QString& plate : interestingPlates(subnum)) {
      const std::optional<Registration> reg = ParseRegistration(plate, core_.options.today);
      const char source = SourceOf(plate);
      const double price = PriceOf(*reg, 1, source) * 2.5;
      const QString sourceWord = source == 'd'   ? QStringLiteral("dvla")
                                 : source == 'e' ? QStringLiteral("ebay")
                                                 : QStringLiteral("trader");
      xml += QStringLiteral("  <item label=\"%1\" plate=\"%1\" price_text=\"£%2\" source=\"%3\" destination=\"%4\"/>\n")
                 .arg(Esc(plate), Money(std::round(price)), sourceWord, Esc(core_.link(plate, source)));
    }
    Xml(res, xml + QStringLiteral("</list>\n"));
  }

 private:
  // Interesting plates of one kind (1-based), a fixed selection each.
  QStringList interestingPlates(int kind) const {
    const QString letters = QStringLiteral("ABCDEFGHJKLMNOPRSTUVWXY");
    QStringList out;
    auto add = [&](const QString& text) {
      const std::optional<Registration> reg = ParseRegistration(text, core_.options.today);
      if (reg && !out.contains(reg->text)) out << reg->text;
    };
    for (int i = 0; i < 20; ++i) {
      const QChar a = letters.at(i % letters.size());
      const QChar b = letters.at((i * 7 + 3) % letters.size());
      const QString d = QString::number(i + 1);
      switch (kind) {
        case 1:
          add(QString(a) + QString(a) + QStringLiteral(" 1"));
          break;
        case 2:
          add(QString(a) + QString(b) + QStringLiteral(" ") + QString::number(100 + i * 37));
          break;
        case 3:
          add(QString(YearLetter(i)) + d + QStringLiteral(" ") + QString(a) + QString(b) + QString(a));
          break;
        case 4:
          add(QString(a) + QString(b) + QString(a) + QStringLiteral(" ") + d + QString(YearLetter(i)));
          break;
        case 5:
          add(QString(a) + QString(b) + QStringLiteral("21 ") + QString(a) + QString(a) + QString(b));
          break;
        case 6:
          add(QString(a) + QStringLiteral(" ") + d);
          break;
        case 7:
          add(QString(3, a) + QStringLiteral(" ") + d);
          break;
        case 8:
          add(QString(a) + QStringLiteral(" ") + QString(3, QChar(u'1' + i % 9)));
          break;
        case 9:
          add(QString(a) + QString(b) + QString(a) + QStringLiteral(" 1"));
          break;
        case 10:
          add(QString(a) + QStringLiteral(" 123"));
          break;
        case 11:
          add(QString(a) + QString(b) + QStringLiteral(" ") + QString::number(11 * (i % 9 + 1)));
          break;
        default:
          break;
      }
    }
    return out;
  }
  static QChar YearLetter(int i) { return QStringLiteral("ABCDEFGHJKLMNPRSTVWXY").at(i % 21); }

  ServiceCore& core_;
  std::function<int(const QString&)> plateCount_;
};

}  // namespace demo
