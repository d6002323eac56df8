#include "ui/plate_row.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextOption>
#include <QToolTip>
#include <algorithm>
#include <functional>

#include "service/service_text.h"
#include "ui/colours.h"
#include "ui/plate_list.h"
#include "ui/source_icons.h"

namespace {
using Kind = RowElement::Kind;
using Align = RowElement::Align;
}  // namespace

// ---- the row ----------------------------------------------------------------

ResultRow::ResultRow(QWidget* parent) : QWidget(parent), root_(QString(), Kind::Layout) {
  root_.align = Align::Client;
}

ResultRow::~ResultRow() = default;

void ResultRow::setData(const PlateData& data) {
  data_ = data;
  update();
}

QString* ResultRow::boundField(PlateField field) {
  switch (field) {
    case PlateField::PlateText:
      return &data_.plateText;
    case PlateField::Mark:
      return &data_.mark;
    case PlateField::Count:
      return &data_.countText;
    case PlateField::Emode:
      return &data_.emode;
    case PlateField::LowPrice:
      return &data_.lowText;
    case PlateField::HighPrice:
      return &data_.highText;
    case PlateField::None:
      break;
  }
  return nullptr;
}

QString ResultRow::textOf(const RowElement& e) const {
  if (e.binding == PlateField::None) return e.text;
  return *const_cast<ResultRow*>(this)->boundField(e.binding);
}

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

void ResultRow::setAlternate(bool alternate) {
  alternate_ = alternate;
}

void ResultRow::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  update();
}

void EnsurePlateFace() {
  static const bool registered = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/tarnwick-plate.ttf")) >= 0;
  Q_UNUSED(registered);
}

void ResultRow::applyTemplate() {
  EnsurePlateFace();
  if (hasTemplate()) return;
  auto item = MakeCustomItem();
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

bool ResultRow::hasTemplate() const {
  return root_.find(QStringLiteral("CustomItem")) != nullptr;
}

void ResultRow::setStyleData(const QString& path, const QVariant& value) {
  const qsizetype dot = path.indexOf(QLatin1Char('.'));
  RowElement* e = root_.find(dot < 0 ? path : path.left(dot));
  if (!e || (dot < 0 ? path : path.left(dot)).isEmpty()) return;
  const QString prop = dot < 0 ? QStringLiteral("Text") : path.mid(dot + 1);
  if (prop == QLatin1String("Text")) {
    if (e->kind != Kind::Text) return;
    if (QString* field = boundField(e->binding)) {
      *field = value.toString();
    } else {
      e->text = value.toString();
    }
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
  if (prop == QLatin1String("Text")) return e->kind == Kind::Text ? QVariant(textOf(*e)) : QVariant();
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
  // A plate row is a card 390 wide, centred in its row however wide the list is;
  // everything the row holds (price holder, badge) lies on that card.
  const double band = hasTemplate() ? std::min<double>(kCustomItemWidth, width()) : width();
  root_.rect = QRectF((width() - band) / 2, 0, band, height());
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
      case Align::Centre: {
        const QSizeF size(std::min(e.design.width(), parent.rect.width()),
                          std::min(e.design.height(), parent.rect.height()));
        e.rect = QRectF(parent.rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
        break;
      }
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
      e.rect = QRectF(parent.rect.left(), parent.rect.top() + (parent.rect.height() - h) / 2, parent.rect.width(), h);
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
  if (highlighted_) {
    // The row the keyboard is on: a gold ring around its card.
    p.setOpacity(1);
    p.setPen(QPen(Argb(colours::kAccentGold), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(root_.rect.adjusted(2, 2, -2, -2), 7, 7);
  }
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
      p.setBrush(e.fill ? QBrush(Argb(e.fill)) : Qt::NoBrush);
      p.drawRoundedRect(r, e.radius, e.radius);
      break;
    }
    case Kind::Text: {
      const QString text = textOf(e);
      if (text.isEmpty()) break;
      const QRectF box = e.rect.marginsRemoved(e.padding);
      LaidOutText& laid = e.laidOut;
      if (laid.text != text || laid.box != box || laid.fontSize != e.fontSize || laid.base != font()) {
        laid.text = text;
        laid.box = box;
        laid.fontSize = e.fontSize;
        laid.base = font();
        QFont f = font();
        if (!e.family.isEmpty()) f.setFamily(e.family);
        f.setBold(e.bold || e.family == PlateFamily());
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(e.fontSize))));
        if (e.shrinkToFit && !e.wordWrap) {
          const double w = QFontMetricsF(f).horizontalAdvance(text);
          if (w > box.width() && w > 0) {
            f.setPixelSize(std::max(6, static_cast<int>(e.fontSize * box.width() / w)));
          }
        }
        laid.font = f;
        laid.staticText = QStaticText(text);
        laid.staticText.setTextFormat(Qt::PlainText);
        if (e.wordWrap) laid.staticText.setTextWidth(box.width());
        QTextOption option;
        option.setAlignment(e.textAlign & Qt::AlignHorizontal_Mask);
        option.setWrapMode(e.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
        laid.staticText.setTextOption(option);
        laid.staticText.prepare(QTransform(), f);
        const QSizeF size = laid.staticText.size();
        double x = box.left();
        if (e.textAlign & Qt::AlignHCenter) x = box.center().x() - size.width() / 2;
        if (e.textAlign & Qt::AlignRight) x = box.right() - size.width();
        if (e.wordWrap) x = box.left();  // the text's own alignment places each line
        double y = box.top();
        if (e.textAlign & Qt::AlignVCenter) y = box.center().y() - size.height() / 2;
        if (e.textAlign & Qt::AlignBottom) y = box.bottom() - size.height();
        laid.at = QPointF(x, y);
      }
      p.setFont(laid.font);
      p.setPen(Argb(e.color));
      p.save();
      p.setClipRect(e.rect);
      p.drawStaticText(laid.at, laid.staticText);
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
  // Taps are made with the primary button only.
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  pressInside_ = true;
  Q_EMIT pressed(this, event->position());
  event->accept();
}

void ResultRow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  const bool click = pressInside_ && rect().contains(event->position().toPoint());
  pressInside_ = false;
  QPointer<ResultRow> self(this);
  Q_EMIT released(this, event->position());
  if (self && click) Q_EMIT clicked(this);
}

void ResultRow::contextMenuEvent(QContextMenuEvent* event) {
  if (!hasTemplate()) {
    QWidget::contextMenuEvent(event);
    return;
  }
  event->accept();
  Q_EMIT contextMenuRequested(this, event->globalPos());
}

QMenu* MakePlateRowMenu(QWidget* parent, const PlateData& plate, std::function<void()> act,
                        std::function<void()> details) {
  auto* menu = new QMenu(parent);
  const QString registration = TrimControl(plate.mark.isEmpty() ? plate.plateText : plate.mark);
  QAction* copy = menu->addAction(QStringLiteral("Copy registration"));
  QObject::connect(copy, &QAction::triggered, menu,
                   [registration] { QGuiApplication::clipboard()->setText(registration); });
  QAction* open = menu->addAction(plate.isGroup() ? QStringLiteral("Show plates") : QStringLiteral("Open listing"));
  QObject::connect(open, &QAction::triggered, menu, [act = std::move(act)] {
    if (act) act();
  });
  if (details && !plate.isGroup()) {
    QAction* more = menu->addAction(QStringLiteral("Details"));
    more->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    more->setShortcutVisibleInContextMenu(true);
    QObject::connect(more, &QAction::triggered, menu, [details = std::move(details)] { details(); });
  }
  return menu;
}

void SetShortlistMark(ResultRow* row, bool on) {
  if (!row || HasShortlistMark(row) == on) return;
  // A screen reader hears the star too.
  row->setAccessibleName(PlateAccessibleText(row->data()) + (on ? QStringLiteral(", on your shortlist") : QString()));
  if (!on) {
    row->elements().removeDirectChild(QStringLiteral("ShortlistMark"));
  } else {
    // A dark star in the plate's empty top left corner, clear of its characters.
    auto star = MakeRowElement(QStringLiteral("ShortlistMark"), Kind::Text, Align::None, QRectF(10, 4, 13, 13));
    star->text = QStringLiteral("\u2605");
    star->fontSize = 11;
    star->color = colours::kBlack;
    star->textAlign = Qt::AlignCenter;
    star->hint = QStringLiteral("On your shortlist");
    row->elements().add(std::move(star));
  }
  row->invalidateLayout();
}

bool HasShortlistMark(ResultRow* row) {
  return row && row->elements().directChild(QStringLiteral("ShortlistMark"));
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

  auto holder = MakeRowElement(QStringLiteral("ResultRightHolder"), Kind::Layout, Align::Right);
  holder->margins = QMarginsF(0, 3, 7, 3);
  holder->design.setWidth(ResultHolderWidth(row->width()));

  auto* image = holder->add(MakeRowElement(QString(), Kind::Image, Align::Right));
  image->design.setWidth(29);
  image->margins = QMarginsF(4, 0, 0, 0);
  image->pixmap = icon;
  if (!icon.isNull()) {
    QString phrase = SourcePhrase(row->data().icon);
    if (!phrase.isEmpty()) phrase[0] = phrase[0].toUpper();
    image->hint = phrase;  // "Offered by the DVLA" …
  }

  auto* box = holder->add(MakeRowElement(QStringLiteral("ResultPriceBox"), Kind::Layout, Align::Client));
  auto* low = box->add(MakeRowElement(QStringLiteral("ResultPriceLow"), Kind::Text, Align::Client));
  low->binding = PlateField::LowPrice;
  low->fontSize = 13;
  low->color = colours::kLowPrice;
  low->textAlign = Qt::AlignRight | Qt::AlignVCenter;
  if (!highText.isEmpty()) {
    low->align = Align::Top;
    low->design.setHeight(20);
    auto* high = box->add(MakeRowElement(QStringLiteral("ResultPriceHigh"), Kind::Text, Align::Client));
    high->binding = PlateField::HighPrice;
    high->fontSize = 11;
    high->color = colours::kHighPrice;
    high->textAlign = Qt::AlignRight | Qt::AlignVCenter;
  }
  items.add(std::move(holder));
  PlateData data = row->data();
  data.lowText = lowText;
  data.highText = highText;
  row->setData(data);

  row->setStyleData(QStringLiteral("pricel"), QString());
  row->setStyleData(QStringLiteral("priceh"), QString());
  if (RowElement* bg = row->element(QStringLiteral("bgplate"))) bg->margins.setRight(3);
  row->invalidateLayout();
}

void AddMirrorBadge(ResultRow* row) {
  if (!row) return;
  auto holder = MakeRowElement(QStringLiteral("MirrorBadge"), Kind::Layout, Align::None, QRectF(139, 3, 18, 12));
  holder->hint = QStringLiteral("Reads in reverse");
  auto* stem = holder->add(MakeRowElement(QString(), Kind::Rect, Align::None, QRectF(8, 0, 2, 3)));
  stem->fill = colours::kMirrorFrame;
  auto* frame = holder->add(MakeRowElement(QString(), Kind::Rect, Align::None, QRectF(0, 3, 18, 8)));
  frame->fill = colours::kMirrorFrame;
  frame->stroke = colours::kMirrorFrame;
  frame->radius = 3;
  auto* glass = frame->add(MakeRowElement(QString(), Kind::Rect, Align::None, QRectF(2, 2, 14, 4)));
  glass->fill = colours::kMirrorGlass;
  glass->radius = 2;
  row->elements().add(std::move(holder));
  row->invalidateLayout();
}

ResultRow* AddPlateRow(PlateList& list, const PlateData& data, const PlateRowStyle& style) {
  auto* row = new ResultRow;
  row->setRowHeight(style.rowHeight);
  list.addRow(row);
  row->applyTemplate();
  row->setRowFont(PlateFamily(), style.plateFont);
  row->setStyleData(QStringLiteral("bigreg.TextSettings.Font.Size"), style.plateFont);
  row->setStyleData(QStringLiteral("bigreg.TextSettings.Font.Family"), PlateFamily());
  row->setStyleData(QStringLiteral("bigreg.TextSettings.FontColor"), colours::kBlack);
  row->setStyleData(QStringLiteral("mark.TextSettings.Font.Size"), style.markFont);
  row->setStyleData(QStringLiteral("count.TextSettings.Font.Size"), style.countFont);
  row->setData(data);
  row->setBitmap(SourcePixmap(data.icon));
  BuildResultRightHolder(row, data.lowText, data.highText);
  if (data.mirror) AddMirrorBadge(row);
  row->setAccessibleName(PlateAccessibleText(data));
  return row;
}
