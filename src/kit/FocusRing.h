#pragma once

#include <QColor>
#include <QPainter>
#include <QWidget>

namespace mvaddr {

// How the kit shows which control has the keyboard focus: a rounded line
// inside the control, in the highlight colour of its palette (which a form
// sets to its own accent), or in white over the accent colour itself.

enum class FocusSurface { Plain, Accent };

// Draws the focus ring of `control` when it has the keyboard focus.
void PaintFocusRing(QPainter& painter, const QWidget& control,
                    FocusSurface surface = FocusSurface::Plain);

}  // namespace mvaddr
