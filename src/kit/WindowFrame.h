#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>

namespace mvaddr {

// The skin of a window: covers its whole surface beneath the other controls,
// paints the background picture there, and moves the window when the user
// drags the surface.
class WindowFrame : public QWidget {
  public:
    explicit WindowFrame(QWidget* window);
    void setBackground(const QPixmap& background);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void coverWindow();

    QPixmap background_;
    bool dragging_ = false;
    QPoint grabOffset_;
};

}  // namespace mvaddr
