#pragma once

#include <QString>
#include <QtGlobal>

#include "ui/colours.h"

class QLabel;
class QWidget;

// Font sizes are device-independent pixels; the exact (possibly fractional) size
// is kept in a property so that it can be read back.
void SetFontSize(QWidget* widget, double size);
double FontSizeOf(const QWidget* widget);

// The widget's text colour (its palette's window text and text roles).
void SetTextColour(QWidget* widget, quint32 argb);

// A label that shows `text` as plain text, never as rich text: texts from the
// service or from a file must not be interpreted as markup.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, double fontSize, quint32 argb,
                  bool bold = false);

class QAbstractScrollArea;
class QFont;

// The largest pixel size, from `largest` down in steps of `step`, at which every
// line of `text` fits `width` in `font`; `smallest` when none larger does.
double FittingFontSize(QFont font, const QString& text, double width, double largest, double smallest, double step = 1);
class QRectF;

// Puts a widget at a rectangle of a layout rule, on the pixel grid.
void Place(QWidget* widget, const QRectF& rect);

// A list or scroll area that shows its parent's background through it.
void MakeTransparentList(QAbstractScrollArea* list);

// Keeps `child` covering its parent, inset by `inset` on every side, through
// every resize of the parent.
void KeepFillingParent(QWidget* child, int inset = 0);
