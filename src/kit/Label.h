#pragma once

#include <QLabel>
#include <functional>

#include "text/Text.h"

namespace mvaddr {

// A text label that reports a left-button release over it. A label with a
// release handler shows the pointing-hand cursor.
class Label : public QLabel {
  public:
    explicit Label(QWidget* parent = nullptr);

    void setContent(const Text& text);
    Text content() const;
    void setOnRelease(std::function<void()> onRelease);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    std::function<void()> onRelease_;
};

}  // namespace mvaddr
