#pragma once

#include <functional>
#include <memory>

#include "app/Quality.h"
#include "app/TrayIcon.h"
#include "app/WindowLink.h"
#include "forms/Pictures.h"
#include "kit/Button.h"
#include "kit/EditBox.h"
#include "kit/FormWindow.h"
#include "kit/Label.h"
#include "kit/PictureBox.h"
#include "kit/SuperButton.h"

class QSocketNotifier;

namespace mvaddr {

// The main window "窗口" loaded from its form, with its controls by role and
// its tray icon. Use it on the user-interface thread.
class MainWindow {
  public:
    // Loads the form; the address box starts with sampleAddress. Not shown.
    explicit MainWindow(const Text& sampleAddress);
    ~MainWindow();

    FormWindow& window() { return *window_; }
    EditBox& addressBox() { return *addressBox_; }
    Label& statusLine() { return *statusLine_; }
    Button& startParseButton() { return *startParseButton_; }
    SuperButton& pasteButton() { return *pasteButton_; }
    SuperButton& pinButton() { return *pinButton_; }
    SuperButton& contactButton() { return *contactButton_; }
    SuperButton& closeButton() { return *closeButton_; }
    PictureBox& resultPicture(Quality quality) { return *resultPictures_[IndexOf(quality)]; }
    Label& resultCaption(Quality quality) { return *resultCaptions_[IndexOf(quality)]; }
    // Shows the quality's result picture; the picture's hint tells whether
    // the quality's address is there (only the available picture says so).
    void showResultPicture(Quality quality, ResultPicture picture);

    void setTrayIcon(const ByteSet& iconFile, const Text& tip,
                     std::function<void(int code)> onEvent, TrayDesktop desktop);
    void removeTrayIcon();
    // nullptr while the window has no tray icon.
    TrayIcon* trayIcon() { return trayIcon_.get(); }

    // What parse workers use of this window; closed when the window goes.
    const std::shared_ptr<WindowLink>& link() const { return link_; }

  private:
    // Keeps the link's copy of the address box current and runs the
    // workers' posts on this thread.
    void connectLink();
    // What the controls tell the mouse pointer and screen readers beyond
    // what they show.
    void describeControls();

    std::unique_ptr<FormWindow> window_;
    std::unique_ptr<TrayIcon> trayIcon_;
    std::shared_ptr<WindowLink> link_;
    std::unique_ptr<QSocketNotifier> linkNotifier_;
    EditBox* addressBox_;
    Label* statusLine_;
    Button* startParseButton_;
    SuperButton* pasteButton_;
    SuperButton* pinButton_;
    SuperButton* contactButton_;
    SuperButton* closeButton_;
    std::array<PictureBox*, 3> resultPictures_;
    std::array<Label*, 3> resultCaptions_;
};

// The status line "提示" shows the text; each text replaces the last.
void ShowStatus(const Text& text);

}  // namespace mvaddr
