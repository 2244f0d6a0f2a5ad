#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace mvaddr {

class DisplayConnection;

// A frameless top-level window of fixed size whose look comes wholly from its
// controls (a WindowFrame paints its surface; what it leaves transparent stays
// transparent). Controls are found by their form names. It keeps one native
// window from its first show to its end, and on X11 one connection of its own
// to the X server for the window manager's requests.
class FormWindow : public QWidget {
  public:
    FormWindow(int width, int height);
    ~FormWindow() override;

    // Places the window at the centre of its screen.
    void centreOnScreen();

    // The window's stay-on-top state. Changing it neither moves, resizes nor
    // activates the window, keeps the same native window, and holds across
    // hiding and showing.
    bool isAlwaysOnTop() const;
    void setAlwaysOnTop(bool onTop);

    // Runs when Escape is pressed in the window and its focused control
    // leaves the key.
    void setOnEscape(std::function<void()> onEscape);

    // The control of that form name and kind; nullptr when there is none.
    template <class Control>
    Control* control(const char* name) const {
        return findChild<Control*>(QString::fromUtf8(name));
    }

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Sets the window manager's "above" state of the native window.
    void setX11AboveState(bool above);

    bool alwaysOnTop_ = false;
    std::function<void()> onEscape_;
    // Opened at the first request that needs it.
    std::unique_ptr<DisplayConnection> display_;
};

}  // namespace mvaddr
