// TStatusWindow: the small progress window shown over the setup program's
// window while the content update runs. A progress bar advances one step per
// report and a text line under it shows the report's text. The window takes no
// input; it is kept painted by pumping the calling thread's pending messages
// whenever it is touched. What cannot be made stays null, and every operation
// then skips it quietly.
#pragma once

struct HWND__;
struct HINSTANCE__;

// Registers the window class "UpdateLudoboxClass" for that module instance.
// When the class is registered already, the call fails quietly and the
// existing class is used.
void RegisterStatusClass(HINSTANCE__* instance);

class TStatusWindow {
public:
    // Shows the window over the setup window with a range of `steps` steps
    // (taken as a 16-bit number). A null setup window shows nothing.
    TStatusWindow(HWND__* setupWindow, int steps);
    virtual ~TStatusWindow();
    TStatusWindow(const TStatusWindow&) = delete;
    TStatusWindow& operator=(const TStatusWindow&) = delete;

    // One step of the bar, the text in the text line, one pending message.
    void Report(const char* text);

private:
    HWND__* window;       // the top-level window
    HWND__* progressBar;  // child of window
    HWND__* label;        // the text line, child of window
};
