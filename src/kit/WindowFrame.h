#pragma once

#include <QPoint>
#include <QWidget>

#include "kit/ScalablePicture.h"

namespace mvaddr {

// The skin of a window: covers its whole surface beneath the other controls,
// paints the background picture there (stretched to the window, with the
// pixels of the window's screen), and moves the window when the user drags
// the surface.
class WindowFrame : public QWidget {
  public:
    explicit WindowFrame(QWidget* window);
    void setBackground(const ScalablePicture& background);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void coverWindow();

    ScalablePicture background_;
    bool dragging_ = false;
    QPoint grabOffset_;
};

}  // namespace mvaddr
