#include "ui/row_element.h"

#include <algorithm>

#include "ui/colours.h"

RowElement* RowElement::add(std::unique_ptr<RowElement> child) {
  child->parent = this;
  children.push_back(std::move(child));
  return children.back().get();
}

const RowElement* RowElement::find(const QString& elementName) const {
  if (name == elementName) return this;
  for (const auto& c : children) {
    if (const RowElement* hit = c->find(elementName)) return hit;
  }
  return nullptr;
}

RowElement* RowElement::find(const QString& elementName) {
  return const_cast<RowElement*>(static_cast<const RowElement*>(this)->find(elementName));
}

RowElement* RowElement::directChild(const QString& elementName) {
  for (auto& c : children) {
    if (c->name == elementName) return c.get();
  }
  return nullptr;
}

bool RowElement::removeDirectChild(const QString& elementName) {
  const auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c->name == elementName; });
  if (it == children.end()) return false;
  children.erase(it);
  return true;
}

int RowElement::countNamed(const QString& elementName) const {
  int n = name == elementName ? 1 : 0;
  for (const auto& c : children) n += c->countNamed(elementName);
  return n;
}

std::unique_ptr<RowElement> MakeRowElement(const QString& name, RowElement::Kind kind, RowElement::Align align,
                                           QRectF design) {
  auto e = std::make_unique<RowElement>(name, kind);
  e->align = align;
  e->design = design;
  return e;
}

std::unique_ptr<RowElement> MakeCustomItem() {
  using Kind = RowElement::Kind;
  using Align = RowElement::Align;
  auto root = MakeRowElement(QStringLiteral("CustomItem"), Kind::Layout, Align::Client, QRectF(0, 0, 390, 50));
  root->padding = QMarginsF(3, 2, 3, 2);

  auto* bg = root->add(MakeRowElement(QStringLiteral("bgplate"), Kind::Rect, Align::Client));
  bg->fill = colours::kRowFill;
  bg->stroke = colours::kRowBorder;
  bg->radius = 6;

  auto* plate =
      bg->add(MakeRowElement(QStringLiteral("plateBackground"), Kind::Rect, Align::None, QRectF(4, 3, 150, 36)));
  plate->fill = colours::kPlateGold;
  plate->stroke = colours::kPlateEdge;
  plate->radius = 4;

  auto* big = plate->add(MakeRowElement(QStringLiteral("bigreg"), Kind::Text, Align::Client));
  big->padding = QMarginsF(5, 0, 3, 0);
  big->binding = PlateField::PlateText;
  big->textAlign = Qt::AlignCenter;
  big->shrinkToFit = true;
  big->color = colours::kBlack;

  auto* column = bg->add(MakeRowElement(QString(), Kind::Layout, Align::None, QRectF(158, 3, 76, 36)));
  auto* mark = column->add(MakeRowElement(QStringLiteral("mark"), Kind::Text, Align::Top, QRectF(0, 0, 76, 15)));
  mark->padding = QMarginsF(2, 0, 0, 0);
  mark->bold = true;
  mark->color = colours::kMarkRed;
  mark->binding = PlateField::Mark;
  auto* count = column->add(MakeRowElement(QStringLiteral("count"), Kind::Text, Align::Client));
  count->padding = QMarginsF(2, 1, 0, 0);
  count->color = colours::kCountText;
  count->binding = PlateField::Count;

  auto* prices =
      bg->add(MakeRowElement(QStringLiteral("priceLayout"), Kind::Layout, Align::None, QRectF(234, 3, 112, 36)));
  auto* pricel = prices->add(MakeRowElement(QStringLiteral("pricel"), Kind::Text, Align::None, QRectF(0, 1, 112, 18)));
  pricel->padding = QMarginsF(2, 0, 2, 0);
  pricel->color = colours::kTemplateLowPrice;
  pricel->textAlign = Qt::AlignRight | Qt::AlignVCenter;
  pricel->text = QStringLiteral("pricel");
  auto* priceh = prices->add(MakeRowElement(QStringLiteral("priceh"), Kind::Text, Align::None, QRectF(0, 15, 112, 16)));
  priceh->padding = QMarginsF(2, 0, 2, 0);
  priceh->color = colours::kTemplateHighPrice;
  priceh->textAlign = Qt::AlignRight | Qt::AlignVCenter;
  priceh->text = QStringLiteral("priceh");

  auto* icon = bg->add(MakeRowElement(QStringLiteral("icon"), Kind::Image, Align::None, QRectF(348, 3, 32, 30)));
  icon->visible = false;  // shown only while the item has a bitmap

  auto* emode = root->add(MakeRowElement(QStringLiteral("emode"), Kind::Text, Align::None, QRectF(380, 5, 8, 50)));
  emode->visible = false;
  emode->binding = PlateField::Emode;
  return root;
}
