/*
 * Builds a small captioned window with a progress bar and a line of text, places it over another
 * window and moves it along as the caller reports. The constructor registers the class, makes the
 * window and then its two children, and returns early when the window or the bar cannot be made,
 * so the handles after that point stay null. There is no thread or timer here: messages are pumped
 * only in the constructor and in Report, so a caller that works long between reports leaves the
 * window unpainted meanwhile.
 */
#include "installer/win32/StatusWindow.h"

#include <windows.h>

#include <commctrl.h>  // after windows.h, whose types it uses

#include "installer/win32/MessagePump.h"

namespace {

const char kClassName[] = "UpdateLudoboxClass";
const char kTitle[] = "Updating Content";
const char kFirstText[] = "Cancel";
const char kProgressClass[] = "msctls_progress32";
const char kStaticClass[] = "STATIC";

// The layout adds up by hand: 10 + 280 + 10 gives the width 300, and the bar at 10 to 30, the text
// at 40 to 60 and a margin of 10 give the height 70. Change these numbers together.
const int kClientWidth = 300;
const int kClientHeight = 70;
const int kMargin = 10;
const int kControlWidth = 280;
const int kControlHeight = 20;
const int kLabelTop = 40;
const int kPumpRoundsAtStart = 10;

struct Placement {
    int x;
    int y;
    int width;
    int height;
};

// Centred horizontally over the setup window, at one third of its free height.
// The divisions round toward zero, as C++ integer division does.
Placement PlaceOver(HWND setupWindow) {
    Placement placement;
    // CreateWindowExA takes the outer size, so the frame on both sides, and the caption for the
    // height, are added to the client size.
    placement.width = 2 * GetSystemMetrics(SM_CXDLGFRAME) + kClientWidth;
    placement.height =
        GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME) + kClientHeight;
    RECT setup = {};
    GetWindowRect(setupWindow, &setup);
    // With a setup window from 100 to 740 and a width of 306, x is 100 + (640 - 306) / 2 = 267. A
    // setup window narrower than this one gives a negative offset, which still centres it.
    placement.x = setup.left + ((setup.right - setup.left) - placement.width) / 2;
    placement.y = setup.top + ((setup.bottom - setup.top) - placement.height) / 3;
    return placement;
}

// The module instance of a window (GetWindowLongA with GWL_HINSTANCE in the
// 32-bit build, where GetWindowLongPtrA is that call).
HINSTANCE InstanceOf(HWND window) {
    return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
}

HWND MakeChild(const char* className, const char* text, HWND parent, int top, HINSTANCE instance) {
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE, kMargin, top, kControlWidth,
                           kControlHeight, parent, nullptr, instance, nullptr);
}

void DestroyIfMade(HWND window) {
    if (window != nullptr) {
        DestroyWindow(window);
    }
}

}  // namespace

void RegisterStatusClass(HINSTANCE instance) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour used as a class brush must be passed as its index plus one, so that index 0
    // differs from a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_MENU + 1));
    windowClass.lpszClassName = kClassName;
    RegisterClassExA(&windowClass);
}

TStatusWindow::TStatusWindow(HWND setupWindow, int steps)
    : window(nullptr), progressBar(nullptr), label(nullptr) {
    if (setupWindow == nullptr) {
        return;
    }
    HINSTANCE instance = InstanceOf(setupWindow);
    if (instance == nullptr) {
        return;
    }
    RegisterStatusClass(instance);
    Placement placement = PlaceOver(setupWindow);
    window =
        CreateWindowExA(0, kClassName, kTitle, WS_VISIBLE | WS_DLGFRAME, placement.x, placement.y,
                        placement.width, placement.height, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return;
    }
    progressBar = MakeChild(kProgressClass, nullptr, window, kMargin, instance);
    if (progressBar == nullptr) {
        return;
    }
    label = MakeChild(kStaticClass, kFirstText, window, kLabelTop, instance);
    // The range message carries 16-bit bounds: steps is taken modulo 65536.
    SendMessageA(progressBar, PBM_SETRANGE, 0, MAKELPARAM(0, steps));
    // The control's default step is 10; with 1, as many reports as there are steps fill the bar.
    SendMessageA(progressBar, PBM_SETSTEP, 1, 0);
    // Lets the new windows handle their first messages before the caller goes on with its work.
    for (int round = 0; round < kPumpRoundsAtStart; ++round) {
        PumpOneMessage();
    }
}

TStatusWindow::~TStatusWindow() {
    // The children go first: destroying the parent destroys them too, and their handles would then
    // be stale.
    DestroyIfMade(progressBar);
    DestroyIfMade(label);
    DestroyIfMade(window);
}

void TStatusWindow::Report(const char* text) {
    if (progressBar != nullptr) {
        SendMessageA(progressBar, PBM_STEPIT, 0, 0);
    }
    if (window != nullptr) {
        SetWindowTextA(label, text);
    }
    PumpOneMessage();
}
