#pragma once

#include <QMarginsF>
#include <QPixmap>
#include <QRectF>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <vector>

// One drawable part of a plate row: the row template and the parts added to it
// (price holder, mirror badge) form a small tree that the row lays out and paints
// itself. No part is a widget, so every press on a row reaches the row.
struct RowElement {
  enum class Kind { Layout, Rect, Text, Image };
  enum class Align { None, Client, Top, Right };

  RowElement(QString elementName, Kind elementKind) : name(std::move(elementName)), kind(elementKind) {}

  QString name;
  Kind kind;
  Align align = Align::None;
  QRectF design;      // position (None) and size (width for Right, height for Top)
  QMarginsF margins;  // outside, as the parent lays it out
  QMarginsF padding;  // inside, for children and text
  QRectF rect;        // laid out, in row coordinates
  bool visible = true;
  bool hitTest = false;
  double opacity = 1;
  quint32 fill = 0;
  quint32 stroke = 0;
  double radius = 0;
  QString text;
  QString family;  // empty: the interface face
  double fontSize = 12;
  bool bold = false;
  quint32 color = 0xFFFFFFFF;
  Qt::Alignment textAlign = Qt::AlignLeft | Qt::AlignVCenter;
  bool wordWrap = false;
  bool shrinkToFit = false;
  QPixmap pixmap;
  QString hint;
  RowElement* parent = nullptr;
  std::vector<std::unique_ptr<RowElement>> children;

  RowElement* add(std::unique_ptr<RowElement> child);
  RowElement* find(const QString& elementName);
  const RowElement* find(const QString& elementName) const;
  RowElement* directChild(const QString& elementName);
  bool removeDirectChild(const QString& elementName);
  int countNamed(const QString& elementName) const;
};

// A row of a plate list. With the "CustomItem" template applied it shows a gold
// plate, mark and count lines, and the right-hand holder with icon and prices;
// without it, it is a plain row that may host ordinary child widgets.
class ResultRow : public QWidget {
  Q_OBJECT
 public:
  explicit ResultRow(QWidget* parent = nullptr);
  ~ResultRow() override;

  QString tagString() const { return tagString_; }
  void setTagString(const QString& tag) { tagString_ = tag; }
  int tagNumber() const { return tagNumber_; }
  void setTagNumber(int n) { tagNumber_ = n; }

  // The item's bitmap (source icon until the builder takes it over).
  const QPixmap& bitmap() const { return bitmap_; }
  void setBitmap(const QPixmap& pixmap);

  int rowHeight() const { return rowHeight_; }
  void setRowHeight(int height);
  void setRowFont(const QString& family, double size);
  QString rowFontFamily() const { return rowFontFamily_; }
  double rowFontSize() const { return rowFontSize_; }
  void setAlternate(bool alternate);
  void setSelectable(bool selectable) { selectable_ = selectable; }
  bool isSelectable() const { return selectable_; }

  // Selects the "CustomItem" template; its elements exist from then on.
  void applyTemplate();
  bool hasTemplate() const;

  // The row's element tree; direct children are the row's own components.
  RowElement& elements() { return root_; }
  RowElement* element(const QString& name) { return root_.find(name); }

  // Style data: "bigreg" (text), "bigreg.TextSettings.Font.Size", "….Font.Family",
  // "….FontColor", "plateBackground.Width", "mark.Text" and the like. Unknown names
  // and paths are ignored; unknown reads give an invalid QVariant.
  void setStyleData(const QString& path, const QVariant& value);
  QVariant styleData(const QString& path) const;

  // Geometry changed in the tree: lay out again and repaint.
  void invalidateLayout();
  QRectF elementRect(const QString& name);

 Q_SIGNALS:
  void pressed(ResultRow* row, QPointF pos);
  void released(ResultRow* row, QPointF pos);
  void clicked(ResultRow* row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void layoutIfNeeded();
  void layoutChildren(RowElement& parent);
  void paintElement(QPainter& p, const RowElement& e, double opacity);

  RowElement root_;
  QString tagString_;
  int tagNumber_ = 0;
  QPixmap bitmap_;
  int rowHeight_ = 40;
  QString rowFontFamily_;
  double rowFontSize_ = 12;
  bool alternate_ = false;
  bool selectable_ = true;
  bool layoutDirty_ = true;
  bool pressInside_ = false;
};

// The nearest ancestor of `object` (not `object` itself) whose class is exactly `cls`.
QObject* FindAncestorOfClass(const QObject* object, const QMetaObject* cls);

// The row a click came from: the sender itself when it is a row, else its nearest row ancestor.
ResultRow* RowOfSender(QObject* sender);

// Adds or replaces the right-hand holder (source icon and one or two price lines).
void BuildResultRightHolder(ResultRow* row, const QString& lowText, const QString& highText);

// Holder width for a row width: 126 for 0 or less, else 34 % clamped to 96..126.
double ResultHolderWidth(double rowWidth);

// Adds the small rear-view mirror badge with its hint.
void AddMirrorBadge(ResultRow* row);
