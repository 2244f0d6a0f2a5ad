// The form window on a real X server.
#include "kit/FormWindow.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QTest>

namespace {

int connectionsOpened = 0;

}  // namespace

// Counts the X connections the process opens: this definition stands in for
// libxcb's within the test executable, and hands each call on to it.
extern "C" xcb_connection_t* xcb_connect(const char* display, int* screen) {
    ++connectionsOpened;
    using Connect = xcb_connection_t* (*)(const char*, int*);
    static const auto connect = reinterpret_cast<Connect>(dlsym(RTLD_NEXT, "xcb_connect"));
    return connect(display, screen);
}

namespace mvaddr {
namespace {

// On X11 the window sets its stay-on-top state through a connection of its
// own to the X server: one for the window's life, not one for each change of
// the state or each show of a pinned window.
TEST(FormWindowOnX11, KeepsOneConnectionForItsLife) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    FormWindow window(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int before = connectionsOpened;
    for (int i = 0; i < 3; ++i) {
        window.setAlwaysOnTop(true);
        window.hide();
        window.show();
        window.setAlwaysOnTop(false);
    }
    EXPECT_LE(connectionsOpened - before, 1);
    EXPECT_FALSE(window.isAlwaysOnTop());
}

}  // namespace
}  // namespace mvaddr
