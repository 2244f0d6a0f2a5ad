#pragma once

#include <QLineEdit>
#include <functional>

#include "text/Text.h"

namespace mvaddr {

// A one-line edit box with input restrictions, given as a bit set:
//   kNoContextMenu      the right button opens no menu;
//   kNoTypedSpace       a typed space is refused;
//   kNoTypedDoubleByte  a typed character above U+00FF (a double-byte
//                       character of the code page) is refused.
// A paste (keyboard, middle-button selection, drop, input method) is refused
// whole when one of its characters breaks a rule in force. Text set by the
// program is never restricted. Enter (Return or the keypad's) runs the enter
// handler, once per press.
class EditBox : public QLineEdit {
  public:
    static constexpr int kNoTypedDoubleByte = 32;
    static constexpr int kNoTypedSpace = 256;
    static constexpr int kNoContextMenu = 512;

    explicit EditBox(QWidget* parent = nullptr);

    void setContent(const Text& text);
    Text content() const;
    void setInputRestriction(int bits);
    int inputRestriction() const { return restriction_; }
    void setOnEnter(std::function<void()> onEnter);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

  private:
    bool isRefused(const QString& input) const;

    int restriction_ = 0;
    std::function<void()> onEnter_;
};

}  // namespace mvaddr
