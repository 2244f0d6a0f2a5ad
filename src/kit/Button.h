#pragma once

#include <QPushButton>
#include <functional>

#include "text/Text.h"

namespace mvaddr {

// A push button in the kit's colour skin: a filled rounded face in the
// accent colour with white text, lighter under the pointer, darker pressed,
// with a white ring while it has the keyboard focus. Space and Enter click it.
class Button : public QPushButton {
  public:
    explicit Button(QWidget* parent = nullptr);

    void setContent(const Text& text);
    Text content() const;
    void setAccentColour(QRgb argb);
    void setOnClick(std::function<void()> onClick);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    std::function<void()> onClick_;
};

}  // namespace mvaddr
