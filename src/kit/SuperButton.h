#pragma once

#include <QAbstractButton>
#include <functional>

#include "kit/ScalablePicture.h"

namespace mvaddr {

// An icon button drawn from two pictures: the plain form, and the filled form
// that shows while the button is selected or pressed (and, faintly, while the
// pointer is over it). Its selected state is set by its owner; a click does
// not change it. While it has the keyboard focus a ring shows it; Space and
// Enter click it.
class SuperButton : public QAbstractButton {
  public:
    explicit SuperButton(QWidget* parent = nullptr);

    void setIcons(const ScalablePicture& plain, const ScalablePicture& filled);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setOnClick(std::function<void()> onClick);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    ScalablePicture plain_;
    ScalablePicture filled_;
    bool selected_ = false;
    bool hovered_ = false;
    std::function<void()> onClick_;
};

}  // namespace mvaddr
