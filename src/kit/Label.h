#pragma once

#include <QLabel>
#include <functional>

#include "text/Text.h"

namespace mvaddr {

// A text label that reports a left-button release over it. A label with a
// release handler shows the pointing-hand cursor; when it has the keyboard
// focus, a ring shows it and Space or Enter runs the handler too.
class Label : public QLabel {
  public:
    explicit Label(QWidget* parent = nullptr);

    void setContent(const Text& text);
    Text content() const;
    void setOnRelease(std::function<void()> onRelease);
    bool isClickable() const { return static_cast<bool>(onRelease_); }
    // Runs the release handler, as a left-button release over the label does.
    void click();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    std::function<void()> onRelease_;
};

}  // namespace mvaddr
