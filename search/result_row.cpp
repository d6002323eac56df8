#include "search/result_row.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <algorithm>
#include <functional>

#include "app/widgets.h"

// ---- element tree -----------------------------------------------------------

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
  const auto it = std::find_if(children.begin(), children.end(),
                               [&](const auto& c) { return c->name == elementName; });
  if (it == children.end()) return false;
  children.erase(it);
  return true;
}

int RowElement::countNamed(const QString& elementName) const {
  int n = name == elementName ? 1 : 0;
  for (const auto& c : children) n += c->countNamed(elementName);
  return n;
}

namespace {

using Kind = RowElement::Kind;
using Align = RowElement::Align;

std::unique_ptr<RowElement> make(const QString& name, Kind kind, Align align, QRectF design = {}) {
  auto e = std::make_unique<RowElement>(name, kind);
  e->align = align;
  e->design = design;
  return e;
}

// The "CustomItem" template.
std::unique_ptr<RowElement> makeCustomItem() {
  auto root = make(QStringLiteral("CustomItem"), Kind::Layout, Align::Client, QRectF(0, 0, 390, 50));
  root->padding = QMarginsF(3, 2, 3, 2);

  auto* bg = root->add(make(QStringLiteral("bgplate"), Kind::Rect, Align::Client));
  bg->fill = 0xFF181818;
  bg->stroke = 0xFF484848;
  bg->radius = 6;

  auto* plate = bg->add(make(QStringLiteral("plateBackground"), Kind::Rect, Align::None, QRectF(4, 3, 150, 36)));
  plate->fill = 0xFFFFD700;
  plate->stroke = 0xFFB58E00;
  plate->radius = 4;

  auto* big = plate->add(make(QStringLiteral("bigreg"), Kind::Text, Align::Client));
  big->padding = QMarginsF(5, 0, 3, 0);
  big->text = QStringLiteral("bigreg");
  big->textAlign = Qt::AlignCenter;
  big->shrinkToFit = true;
  big->color = 0xFF000000;

  auto* column = bg->add(make(QString(), Kind::Layout, Align::None, QRectF(158, 3, 76, 36)));
  auto* mark = column->add(make(QStringLiteral("mark"), Kind::Text, Align::Top, QRectF(0, 0, 76, 15)));
  mark->padding = QMarginsF(2, 0, 0, 0);
  mark->bold = true;
  mark->color = 0xFFFF4B4B;
  mark->text = QStringLiteral("mark");
  auto* count = column->add(make(QStringLiteral("count"), Kind::Text, Align::Client));
  count->padding = QMarginsF(2, 1, 0, 0);
  count->color = 0xFFE6E6E6;
  count->text = QStringLiteral("count");

  auto* prices = bg->add(make(QStringLiteral("priceLayout"), Kind::Layout, Align::None, QRectF(234, 3, 112, 36)));
  auto* pricel = prices->add(make(QStringLiteral("pricel"), Kind::Text, Align::None, QRectF(0, 1, 112, 18)));
  pricel->padding = QMarginsF(2, 0, 2, 0);
  pricel->color = 0xFF55C96B;
  pricel->textAlign = Qt::AlignRight | Qt::AlignVCenter;
  pricel->text = QStringLiteral("pricel");
  auto* priceh = prices->add(make(QStringLiteral("priceh"), Kind::Text, Align::None, QRectF(0, 15, 112, 16)));
  priceh->padding = QMarginsF(2, 0, 2, 0);
  priceh->color = 0xFFFF5555;
  priceh->textAlign = Qt::AlignRight | Qt::AlignVCenter;
  priceh->text = QStringLiteral("priceh");

  auto* icon = bg->add(make(QStringLiteral("icon"), Kind::Image, Align::None, QRectF(348, 3, 32, 30)));
  icon->visible = false;  // shown only while the item has a bitmap

  auto* emode = root->add(make(QStringLiteral("emode"), Kind::Text, Align::None, QRectF(380, 5, 8, 50)));
  emode->visible = false;
  emode->text = QStringLiteral("emode");
  return root;
}

void setText(RowElement* e, const QString& text) {
  if (e && e->kind == Kind::Text) e->text = text;
}

}  // namespace

// ---- the row ----------------------------------------------------------------

ResultRow::ResultRow(QWidget* parent) : QWidget(parent), root_(QString(), Kind::Layout) {
  root_.align = Align::Client;
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

ResultRow::~ResultRow() = default;

void ResultRow::setBitmap(const QPixmap& pixmap) {
  bitmap_ = pixmap;
  if (RowElement* icon = root_.find(QStringLiteral("icon"))) {
    icon->pixmap = pixmap;
    icon->visible = !pixmap.isNull();
  }
  update();
}

void ResultRow::setRowHeight(int height) {
  rowHeight_ = height;
  if (this->height() != height) resize(width(), height);
}

void ResultRow::setRowFont(const QString& family, double size) {
  rowFontFamily_ = family;
  rowFontSize_ = size;
}

void ResultRow::setAlternate(bool alternate) { alternate_ = alternate; }

void ResultRow::applyTemplate() {
  if (hasTemplate()) return;
  auto item = makeCustomItem();
  if (RowElement* icon = item->find(QStringLiteral("icon"))) {
    icon->pixmap = bitmap_;
    icon->visible = !bitmap_.isNull();
  }
  // The template sits underneath the row's other components.
  item->parent = &root_;
  root_.children.insert(root_.children.begin(), std::move(item));
  setCursor(Qt::PointingHandCursor);
  invalidateLayout();
}

bool ResultRow::hasTemplate() const { return root_.find(QStringLiteral("CustomItem")) != nullptr; }

void ResultRow::setStyleData(const QString& path, const QVariant& value) {
  const qsizetype dot = path.indexOf(QLatin1Char('.'));
  RowElement* e = root_.find(dot < 0 ? path : path.left(dot));
  if (!e || (dot < 0 ? path : path.left(dot)).isEmpty()) return;
  const QString prop = dot < 0 ? QStringLiteral("Text") : path.mid(dot + 1);
  if (prop == QLatin1String("Text")) {
    setText(e, value.toString());
  } else if (prop == QLatin1String("TextSettings.Font.Size")) {
    if (e->kind == Kind::Text) e->fontSize = value.toDouble();
  } else if (prop == QLatin1String("TextSettings.Font.Family")) {
    if (e->kind == Kind::Text) e->family = value.toString();
  } else if (prop == QLatin1String("TextSettings.FontColor")) {
    if (e->kind == Kind::Text) e->color = value.toUInt();
  } else if (prop == QLatin1String("Width")) {
    e->design.setWidth(value.toDouble());
    invalidateLayout();
  } else if (prop == QLatin1String("Height")) {
    e->design.setHeight(value.toDouble());
    invalidateLayout();
  } else if (prop == QLatin1String("Visible")) {
    e->visible = value.toBool();
  } else if (prop == QLatin1String("Opacity")) {
    e->opacity = value.toDouble();
  } else {
    return;
  }
  update();
}

QVariant ResultRow::styleData(const QString& path) const {
  const qsizetype dot = path.indexOf(QLatin1Char('.'));
  const RowElement* e = root_.find(dot < 0 ? path : path.left(dot));
  if (!e) return {};
  const QString prop = dot < 0 ? QStringLiteral("Text") : path.mid(dot + 1);
  if (prop == QLatin1String("Text")) return e->kind == Kind::Text ? QVariant(e->text) : QVariant();
  if (prop == QLatin1String("TextSettings.Font.Size")) return e->fontSize;
  if (prop == QLatin1String("TextSettings.Font.Family")) return e->family;
  if (prop == QLatin1String("TextSettings.FontColor")) return e->color;
  if (prop == QLatin1String("Width")) return e->design.width();
  if (prop == QLatin1String("Visible")) return e->visible;
  return {};
}

void ResultRow::invalidateLayout() {
  layoutDirty_ = true;
  update();
}

QRectF ResultRow::elementRect(const QString& name) {
  layoutIfNeeded();
  const RowElement* e = root_.find(name);
  return e ? e->rect : QRectF();
}

void ResultRow::resizeEvent(QResizeEvent* event) {
  layoutDirty_ = true;
  QWidget::resizeEvent(event);
}

void ResultRow::layoutIfNeeded() {
  if (!layoutDirty_) return;
  layoutDirty_ = false;
  root_.rect = QRectF(0, 0, width(), height());
  layoutChildren(root_);
}

void ResultRow::layoutChildren(RowElement& parent) {
  QRectF free = parent.rect.marginsRemoved(parent.padding);
  // Top and right first, then client elements fill what is left.
  for (auto& c : parent.children) {
    RowElement& e = *c;
    switch (e.align) {
      case Align::Top: {
        const double h = e.design.height();
        e.rect = QRectF(free.left() + e.margins.left(), free.top() + e.margins.top(),
                        free.width() - e.margins.left() - e.margins.right(), h);
        free.setTop(free.top() + e.margins.top() + h + e.margins.bottom());
        break;
      }
      case Align::Right: {
        const double w = e.design.width();
        e.rect = QRectF(free.right() - e.margins.right() - w, free.top() + e.margins.top(), w,
                        free.height() - e.margins.top() - e.margins.bottom());
        free.setRight(free.right() - e.margins.right() - w - e.margins.left());
        break;
      }
      case Align::None:
        e.rect = QRectF(parent.rect.topLeft() + e.design.topLeft(), e.design.size());
        break;
      case Align::Client:
        break;
    }
  }
  for (auto& c : parent.children) {
    RowElement& e = *c;
    if (e.align != Align::Client) continue;
    if (&parent == &root_ && e.name == QLatin1String("CustomItem")) {
      // The template is at most 50 high, centred in the row.
      const double h = std::min(50.0, parent.rect.height());
      e.rect = QRectF(0, (parent.rect.height() - h) / 2, parent.rect.width(), h);
    } else {
      e.rect = free.marginsRemoved(e.margins);
    }
  }
  for (auto& c : parent.children) layoutChildren(*c);
}

void ResultRow::paintEvent(QPaintEvent*) {
  layoutIfNeeded();
  QPainter p(this);
  if (alternate_) p.fillRect(rect(), QColor(255, 255, 255, 6));
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  for (const auto& c : root_.children) paintElement(p, *c, 1.0);
}

void ResultRow::paintElement(QPainter& p, const RowElement& e, double opacity) {
  if (!e.visible || e.rect.width() <= 0 || e.rect.height() <= 0) return;
  const double alpha = opacity * e.opacity;
  p.setOpacity(alpha);
  switch (e.kind) {
    case Kind::Layout:
      break;
    case Kind::Rect: {
      const QRectF r = e.rect.adjusted(0.5, 0.5, -0.5, -0.5);
      p.setPen(e.stroke ? QPen(Argb(e.stroke), 1) : Qt::NoPen);
      if (e.fill == 0xFFFFD700) {
        // A plate: gold with a faint sheen from the top.
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(0xFF, 0xE2, 0x3A));
        g.setColorAt(1, QColor(0xF2, 0xC8, 0x00));
        p.setBrush(g);
      } else {
        p.setBrush(e.fill ? QBrush(Argb(e.fill)) : Qt::NoBrush);
      }
      p.drawRoundedRect(r, e.radius, e.radius);
      break;
    }
    case Kind::Text: {
      if (e.text.isEmpty()) break;
      QFont f = font();
      if (!e.family.isEmpty()) f.setFamily(e.family);
      f.setBold(e.bold || e.family == QLatin1String("Tarnwick"));
      f.setPixelSize(std::max(1, static_cast<int>(std::lround(e.fontSize))));
      const QRectF box = e.rect.marginsRemoved(e.padding);
      if (e.shrinkToFit && !e.wordWrap) {
        const double w = QFontMetricsF(f).horizontalAdvance(e.text);
        if (w > box.width() && w > 0) {
          f.setPixelSize(std::max(6, static_cast<int>(e.fontSize * box.width() / w)));
        }
      }
      p.setFont(f);
      p.setPen(Argb(e.color));
      const int flags = static_cast<int>(e.textAlign) | (e.wordWrap ? Qt::TextWordWrap : 0);
      p.save();
      p.setClipRect(e.rect);
      p.drawText(box, flags, e.text);
      p.restore();
      break;
    }
    case Kind::Image: {
      if (e.pixmap.isNull()) break;
      const QSizeF s = QSizeF(e.pixmap.size()).scaled(e.rect.size(), Qt::KeepAspectRatio);
      const QRectF target(e.rect.center().x() - s.width() / 2, e.rect.center().y() - s.height() / 2, s.width(),
                          s.height());
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawPixmap(target, e.pixmap, QRectF(e.pixmap.rect()));
      break;
    }
  }
  for (const auto& c : e.children) paintElement(p, *c, alpha);
  p.setOpacity(opacity);
}

void ResultRow::mousePressEvent(QMouseEvent* event) {
  pressInside_ = event->button() == Qt::LeftButton;
  Q_EMIT pressed(this, event->position());
  event->accept();
}

void ResultRow::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressInside_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressInside_ = false;
  QPointer<ResultRow> self(this);
  Q_EMIT released(this, event->position());
  if (self && click) Q_EMIT clicked(this);
}

bool ResultRow::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    layoutIfNeeded();
    auto* help = static_cast<QHelpEvent*>(event);
    std::function<const RowElement*(const RowElement&)> hit = [&](const RowElement& e) -> const RowElement* {
      for (const auto& c : e.children) {
        if (const RowElement* h = hit(*c)) return h;
      }
      return (!e.hint.isEmpty() && e.visible && e.rect.contains(help->pos())) ? &e : nullptr;
    };
    if (const RowElement* e = hit(root_)) {
      QToolTip::showText(help->globalPos(), e->hint, this);
    } else {
      QToolTip::hideText();
    }
    return true;
  }
  return QWidget::event(event);
}

// ---- free routines ----------------------------------------------------------

QObject* FindAncestorOfClass(const QObject* object, const QMetaObject* cls) {
  if (!object || !cls) return nullptr;
  for (QObject* p = object->parent(); p; p = p->parent()) {
    if (p->metaObject() == cls) return p;
  }
  return nullptr;
}

ResultRow* RowOfSender(QObject* sender) {
  if (!sender) return nullptr;
  if (sender->metaObject() == &ResultRow::staticMetaObject) return static_cast<ResultRow*>(sender);
  return static_cast<ResultRow*>(FindAncestorOfClass(sender, &ResultRow::staticMetaObject));
}

double ResultHolderWidth(double rowWidth) {
  if (rowWidth <= 0) return 126;
  return std::clamp(rowWidth * 0.34, 96.0, 126.0);
}

void BuildResultRightHolder(ResultRow* row, const QString& lowText, const QString& highText) {
  if (!row) return;
  RowElement& items = row->elements();
  items.removeDirectChild(QStringLiteral("ResultRightHolder"));
  row->applyTemplate();

  for (const char* name : {"priceLayout", "pricel", "priceh"}) {
    if (RowElement* e = row->element(QLatin1String(name))) {
      e->visible = false;
      e->hitTest = false;
    }
  }
  QPixmap icon;
  if (!row->bitmap().isNull() && row->bitmap().width() > 0 && row->bitmap().height() > 0) icon = row->bitmap();
  row->setBitmap(QPixmap());
  if (RowElement* image = row->element(QStringLiteral("image"))) {
    image->visible = false;
    image->hitTest = false;
  }

  auto holder = make(QStringLiteral("ResultRightHolder"), Kind::Layout, Align::Right);
  holder->margins = QMarginsF(0, 3, 7, 3);
  holder->design.setWidth(ResultHolderWidth(row->width()));

  auto* image = holder->add(make(QString(), Kind::Image, Align::Right));
  image->design.setWidth(29);
  image->margins = QMarginsF(4, 0, 0, 0);
  image->pixmap = icon;

  auto* box = holder->add(make(QStringLiteral("ResultPriceBox"), Kind::Layout, Align::Client));
  auto* low = box->add(make(QStringLiteral("ResultPriceLow"), Kind::Text, Align::Client));
  low->text = lowText;
  low->fontSize = 13;
  low->color = 0xFF52D273;
  low->textAlign = Qt::AlignRight | Qt::AlignVCenter;
  if (!highText.isEmpty()) {
    low->align = Align::Top;
    low->design.setHeight(20);
    auto* high = box->add(make(QStringLiteral("ResultPriceHigh"), Kind::Text, Align::Client));
    high->text = highText;
    high->fontSize = 11;
    high->color = 0xFFFF0000;
    high->textAlign = Qt::AlignRight | Qt::AlignVCenter;
  }
  items.add(std::move(holder));

  row->setStyleData(QStringLiteral("pricel"), QString());
  row->setStyleData(QStringLiteral("priceh"), QString());
  if (RowElement* bg = row->element(QStringLiteral("bgplate"))) bg->margins.setRight(3);
  row->invalidateLayout();
}

void AddMirrorBadge(ResultRow* row) {
  if (!row) return;
  auto holder = make(QStringLiteral("MirrorBadge"), Kind::Layout, Align::None, QRectF(139, 3, 18, 12));
  holder->hint = QStringLiteral("Reads in reverse");
  auto* stem = holder->add(make(QString(), Kind::Rect, Align::None, QRectF(8, 0, 2, 3)));
  stem->fill = 0xFF101010;
  auto* frame = holder->add(make(QString(), Kind::Rect, Align::None, QRectF(0, 3, 18, 8)));
  frame->fill = 0xFF101010;
  frame->stroke = 0xFF101010;
  frame->radius = 3;
  auto* glass = frame->add(make(QString(), Kind::Rect, Align::None, QRectF(2, 2, 14, 4)));
  glass->fill = 0xFFB8C3CC;
  glass->radius = 2;
  row->elements().add(std::move(holder));
  row->invalidateLayout();
}
