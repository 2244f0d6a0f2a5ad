#pragma once

#include <QWidget>
#include <functional>

#include "kit/ScalablePicture.h"
#include "text/Text.h"

namespace mvaddr {

// Shows a picture given as encoded bytes (PNG, JPEG, ...), scaled to fit the
// box, and reports a left-button release over it. Bytes that do not decode
// leave the box empty. A picture with a registered vector source is drawn
// from it on screens of higher density (ScalablePicture). When it has the
// keyboard focus, a ring shows it and Space or Enter runs the handler too.
class PictureBox : public QWidget {
  public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setPicture(const ByteSet& encoded);
    // The bytes last given to setPicture.
    const ByteSet& picture() const { return encoded_; }
    void setOnRelease(std::function<void()> onRelease);
    bool isClickable() const { return static_cast<bool>(onRelease_); }
    // Runs the release handler, as a left-button release over the box does.
    void click();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    ByteSet encoded_;
    ScalablePicture shown_;
    std::function<void()> onRelease_;
};

}  // namespace mvaddr
