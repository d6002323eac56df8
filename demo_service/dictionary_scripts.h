#pragma once

// The dictionary scripts. "getcats.php" answers the category tree: a root whose
// "node" children (label, icon) are the categories and whose grandchildren
// (label) their sub-categories. "getcatlist.php" and "getinteresting.php"
// answer a list: a root whose children are entries, words with "label" and
// "plates", or plates with "plate", "price_text", "source" and "destination".
// Header-only: compiled in the server's unit.

#include <QStringList>
#include <functional>

#include "demo_service/catalogue.h"
#include "demo_service/service_core.h"

namespace demo {

class DictionaryScripts {
 public:
  // plateCount: how many plates a search for the word offers, as a list counts them.
  DictionaryScripts(ServiceCore& core, std::function<int(const QString&)> plateCount)
      : core_(core), plateCount_(std::move(plateCount)) {}

  void categories(httplib::Response& res) const {
    QString xml = kXmlDeclaration + QStringLiteral("<categories>\n");
    for (const Category& c : Categories()) {
      xml += QStringLiteral("  <node label=\"%1\" icon=\"%2\">\n").arg(Esc(c.label), Esc(c.icon));
      for (const SubCategory& s : c.subs) xml += QStringLiteral("    <node label=\"%1\"/>\n").arg(Esc(s.label));
      xml += QStringLiteral("  </node>\n");
    }
    Xml(res, xml + QStringLiteral("</categories>\n"));
  }

  // The words of a sub-category, found by its label or else by its position;
  // words without plates are left out.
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
    const SubCategory* sub = nullptr;
    for (const Category& c : Categories()) {
      if (c.label.compare(cat, Qt::CaseInsensitive) != 0) continue;
      for (const SubCategory& s : c.subs) {
        if (s.label == label) sub = &s;
      }
      if (!sub && subnum >= 1 && subnum <= static_cast<int>(c.subs.size())) sub = &c.subs[subnum - 1];
    }
    QString xml = kXmlDeclaration + QStringLiteral("<list>\n");
    for (const QString& w : sub ? sub->words : QStringList()) {
      const int plates = plateCount_(w);
      if (plates > 0) xml += QStringLiteral("  <item label=\"%1\" plates=\"%2\"/>\n").arg(Esc(w)).arg(plates);
    }
    Xml(res, xml + QStringLiteral("</list>\n"));
  }

  // Plates of one interesting kind (subnum 1 to 11) offered today, at the
  // prices and from the sources a search shows them with.
  void interesting(const httplib::Request& req, httplib::Response& res) const {
    bool ok = false;
    const int subnum = Param(req, "subnum").toInt(&ok);
    if (!ok) {
      res.status = 400;
      Text(res, QStringLiteral("ERROR|The list needs subnum."));
      return;
    }
    core_.delay();
    const qint64 day = core_.stockDay();
    QString xml = kXmlDeclaration + QStringLiteral("<list>\n");
    int listed = 0;
    for (const Registration& plate : InterestingPlates(subnum, core_.options.today, 2 * kInterestingPlates)) {
      if (!OnOffer(plate.text, day)) continue;
      if (listed++ == kInterestingPlates) break;
      const char source = SourceOf(plate.text);
      const QString sourceWord = source == 'd'   ? QStringLiteral("dvla")
                                 : source == 'e' ? QStringLiteral("ebay")
                                                 : QStringLiteral("trader");
      xml += QStringLiteral("  <item label=\"%1\" plate=\"%1\" price_text=\"£%2\" source=\"%3\" destination=\"%4\"/>\n")
                 .arg(Esc(plate.text), Money(AskingPrice(plate, day)), sourceWord, Esc(core_.link(plate.text, source)));
    }
    Xml(res, xml + QStringLiteral("</list>\n"));
  }

 private:
  // The most plates an interesting list holds.
  static constexpr int kInterestingPlates = 20;

  ServiceCore& core_;
  std::function<int(const QString&)> plateCount_;
};

}  // namespace demo
