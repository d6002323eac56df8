#pragma once

#include <QPixmap>
#include <QVariant>
#include <QWidget>
#include <functional>

#include "service/plate_data.h"
#include "ui/row_element.h"

// A row of a plate list. It holds its plate as a value (`data()`), which its
// painting shows and tap handlers act upon. With the "CustomItem" template
// applied it draws a gold plate, the mark and count lines, and the right-hand
// holder with icon and prices; without it, it is a plain row that may host
// ordinary child widgets (the no-match row).
class ResultRow : public QWidget {
  Q_OBJECT
 public:
  explicit ResultRow(QWidget* parent = nullptr);
  ~ResultRow() override;

  const PlateData& data() const { return data_; }
  void setData(const PlateData& data);

  // The link (tag text) and the number of plates the row stands for (tag number).
  QString tagString() const { return data_.link; }
  int tagNumber() const { return data_.groupSize; }

  // The item's bitmap (source icon until the holder builder takes it over).
  const QPixmap& bitmap() const { return bitmap_; }
  void setBitmap(const QPixmap& pixmap);

  int rowHeight() const { return rowHeight_; }
  void setRowHeight(int height);
  void setRowFont(const QString& family, double size);
  QString rowFontFamily() const { return rowFontFamily_; }
  double rowFontSize() const { return rowFontSize_; }
  void setAlternate(bool alternate);
  // The row the keyboard is on in its list.
  void setHighlighted(bool highlighted);
  bool isHighlighted() const { return highlighted_; }
  void setSelectable(bool selectable) { selectable_ = selectable; }
  bool isSelectable() const { return selectable_; }

  // Selects the "CustomItem" template; its elements exist from then on.
  void applyTemplate();
  bool hasTemplate() const;

  // The row's element tree; direct children are the row's own components.
  RowElement& elements() { return root_; }
  RowElement* element(const QString& name) { return root_.find(name); }

  // Style data: "bigreg" (text), "bigreg.TextSettings.Font.Size", "….Font.Family",
  // "….FontColor", "plateBackground.Width", "mark.Text" and the like. Texts of the
  // elements bound to the plate value read and write that value. Unknown names
  // and paths are ignored; unknown reads give an invalid QVariant.
  void setStyleData(const QString& path, const QVariant& value);
  QVariant styleData(const QString& path) const;

  // The text an element shows: its bound field of the plate value, or its own text.
  QString textOf(const RowElement& element) const;

  // Geometry changed in the tree: lay out again and repaint.
  void invalidateLayout();
  QRectF elementRect(const QString& name);

 Q_SIGNALS:
  void pressed(ResultRow* row, QPointF pos);
  void released(ResultRow* row, QPointF pos);
  void clicked(ResultRow* row);
  // A right click (or the menu key) on a plate row.
  void contextMenuRequested(ResultRow* row, QPoint globalPos);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void layoutIfNeeded();
  void layoutChildren(RowElement& parent);
  void paintElement(QPainter& p, const RowElement& e, double opacity);
  QString* boundField(PlateField field);

  RowElement root_;
  PlateData data_;
  QPixmap bitmap_;
  int rowHeight_ = 40;
  QString rowFontFamily_;
  double rowFontSize_ = 12;
  bool alternate_ = false;
  bool highlighted_ = false;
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

// How a list presents its plate rows.
struct PlateRowStyle {
  int rowHeight;
  double plateFont;  // the row's own font and the plate text, in the plate face
  double markFont;
  double countFont;
};
inline constexpr PlateRowStyle kSearchRowStyle{52, 36, 10, 10};
inline constexpr PlateRowStyle kRangeRowStyle{52, 32, 10, 9};
inline constexpr PlateRowStyle kDictionaryRowStyle{42, 23, 10, 10};

class PlateList;

// The one routine that turns a plate value into a row of `list`: template, fonts,
// texts, source icon, price holder and, when the plate reads in a mirror, its
// badge. The caller connects the row's press, release or click.
ResultRow* AddPlateRow(PlateList& list, const PlateData& data, const PlateRowStyle& style);

class QMenu;

// The menu of a plate row: "Copy registration" (the mark as written, with its
// space), then "Show plates" for a range or "Open listing" for a single plate,
// which runs `act`, and for a single plate "Details" (Alt+Enter), which runs
// `details` when one is given. The caller shows it and owns it.
QMenu* MakePlateRowMenu(QWidget* parent, const PlateData& plate, std::function<void()> act,
                        std::function<void()> details = {});

// Shows or hides the small star of a plate on the shortlist, in the top left
// corner of the gold plate; nothing else in the row moves.
void SetShortlistMark(ResultRow* row, bool on);
bool HasShortlistMark(ResultRow* row);

// The family name of the plate typeface.
inline QString PlateFamily() {
  return QStringLiteral("Tarnwick");
}

// Registers the plate typeface (from the program's resources) the first time a
// plate is drawn; the first frame has no plate on it and does not pay for it.
void EnsurePlateFace();
