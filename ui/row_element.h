#pragma once

#include <QFont>
#include <QMarginsF>
#include <QPixmap>
#include <QRectF>
#include <QStaticText>
#include <QString>
#include <memory>
#include <vector>

// Which field of a row's plate value a text element shows. A bound element draws
// that field; writing its text through the row's style data writes the field.
enum class PlateField { None, PlateText, Mark, Count, Emode, LowPrice, HighPrice };

// A text as it was last laid out for painting: kept, and drawn as it is, until
// its text, face or box changes, so a repaint lays out nothing again.
struct LaidOutText {
  QString text;
  QFont base;
  QRectF box;
  double fontSize = 0;
  QFont font;  // the face it is drawn in, shrunk to fit where asked
  QStaticText staticText;
  QPointF at;
};

// One drawable part of a plate row: the row template and the parts added to it
// (price holder, mirror badge) form a small tree that the row lays out and paints
// itself. No part is a widget, so every press on a row reaches the row.
struct RowElement {
  enum class Kind { Layout, Rect, Text, Image };
  enum class Align { None, Client, Top, Right, Centre };

  RowElement(QString elementName, Kind elementKind) : name(std::move(elementName)), kind(elementKind) {}

  QString name;
  Kind kind;
  Align align = Align::None;
  QRectF design;      // position (None) and size (width for Right, height for Top, both for Centre)
  QMarginsF margins;  // outside, as the parent lays it out
  QMarginsF padding;  // inside, for children and text
  QRectF rect;        // laid out, in row coordinates
  bool visible = true;
  bool hitTest = false;
  double opacity = 1;
  quint32 fill = 0;
  quint32 stroke = 0;
  double radius = 0;
  QString text;  // used when the element is bound to no field
  PlateField binding = PlateField::None;
  QString family;  // empty: the interface face
  double fontSize = 12;
  bool bold = false;
  quint32 color = 0xFFFFFFFF;
  Qt::Alignment textAlign = Qt::AlignLeft | Qt::AlignVCenter;
  bool wordWrap = false;
  bool shrinkToFit = false;
  QPixmap pixmap;
  QString hint;
  mutable LaidOutText laidOut;
  RowElement* parent = nullptr;
  std::vector<std::unique_ptr<RowElement>> children;

  RowElement* add(std::unique_ptr<RowElement> child);
  RowElement* find(const QString& elementName);
  const RowElement* find(const QString& elementName) const;
  RowElement* directChild(const QString& elementName);
  bool removeDirectChild(const QString& elementName);
  int countNamed(const QString& elementName) const;
};

std::unique_ptr<RowElement> MakeRowElement(const QString& name, RowElement::Kind kind, RowElement::Align align,
                                           QRectF design = {});

inline constexpr double kCustomItemWidth = 390;

// The "CustomItem" row template: a dark card 390 x 50 holding the gold plate, the
// mark and count column, the template's own price labels and icon, and the
// invisible source code.
std::unique_ptr<RowElement> MakeCustomItem();
