#pragma once

#include <QMouseEvent>
#include <QWidget>

namespace mvaddr {

// True for a release of the left button with the pointer still over the
// widget: what the kit's labels and picture boxes report as a click.
inline bool IsLeftReleaseOver(const QWidget& widget, const QMouseEvent& event) {
    return event.button() == Qt::LeftButton && widget.rect().contains(event.position().toPoint());
}

}  // namespace mvaddr
