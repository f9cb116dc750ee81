// SetupWindow: a stand-in for the setup program's window, with the common
// controls' progress bar class registered as the setup program does it. A test
// can arm a timer on it and have an observer run from its window procedure the
// next time a message pump of this thread dispatches that timer: this is how a
// test looks at the progress window while the module under test is running.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

class SetupWindow {
public:
    // A visible top-level window at (left, top) of that size, with no pending
    // messages left once made. A captioned window may be made larger than
    // asked (its minimum size); a pop-up window gets exactly that size.
    SetupWindow(int left, int top, int width, int height,
                DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ~SetupWindow();
    SetupWindow(const SetupWindow&) = delete;
    SetupWindow& operator=(const SetupWindow&) = delete;

    HWND Handle() const { return window_; }
    RECT Rect() const;

    // Arms a timer that is already due: the next pump of this thread that
    // dispatches it runs `observe` once and disarms the timer.
    void ObserveWhenPumped(std::function<void()> observe);
    // How many times an armed observer has run.
    int ObservedCount() const { return observed_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnTimer();

    HWND window_;
    std::function<void()> observe_;
    int observed_ = 0;
};

// What a test can see of a window of the class "UpdateLudoboxClass".
struct StatusWindowView {
    bool found = false;
    std::string title;
    unsigned long style = 0;
    unsigned long exStyle = 0;
    bool hasParent = false;
    bool hasOwner = false;
    bool hasMenu = false;
    int left = 0, top = 0, width = 0, height = 0;
    int windowCount = 0;  // top-level windows of that class in this thread

    bool hasProgressBar = false;
    unsigned long barStyle = 0;
    int barLeft = 0, barTop = 0, barWidth = 0, barHeight = 0;  // in the window's client area
    int rangeLow = -1, rangeHigh = -1, position = -1;

    bool hasLabel = false;
    unsigned long labelStyle = 0;
    int labelLeft = 0, labelTop = 0, labelWidth = 0, labelHeight = 0;
    std::string labelText;
};

StatusWindowView ViewStatusWindow();

// Where the progress window belongs over a setup window with that screen
// rectangle, from this system's dialog frame and caption metrics.
struct ExpectedPlacement {
    int left, top, width, height;
};
ExpectedPlacement PlacementOver(const RECT& setup);
