/*
 * Makes a window that can run a callback from inside someone else's message pump, and gathers what
 * Windows reports about the status window. ObserveWhenPumped stores the callback and arms a timer;
 * the pump's WM_TIMER reaches Procedure, which finds the object through the window's user data and
 * calls OnTimer. The callback can then call ViewStatusWindow and compare the result with
 * PlacementOver. Arming, pumping and observing belong on the thread that made the window.
 */
#include "tests/wine/support/SetupWindow.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <utility>

namespace {

const char kSetupClass[] = "LbTestSetupWindow";
const char kStatusClass[] = "UpdateLudoboxClass";
const UINT_PTR kObserveTimer = 1;

void RegisterSetupClass(WNDPROC procedure) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kSetupClass;
    RegisterClassA(&windowClass);  // fails quietly when registered already
}

// Handles what is waiting for this thread and returns once the queue is empty, without blocking as
// GetMessage would.
void DrainMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

std::string TextOf(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND child) {
    RECT rect = {};
    GetWindowRect(child, &rect);
    // The rectangle is converted as two points, its top left and bottom right corners; the null
    // source window means screen coordinates.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

BOOL CALLBACK CountStatusWindow(HWND window, LPARAM count) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, kStatusClass) == 0) {
        ++*reinterpret_cast<int*>(count);
    }
    // TRUE keeps the enumeration going, so that a second window of the class is counted too.
    return TRUE;
}

void ViewProgressBar(HWND bar, StatusWindowView& view) {
    view.hasProgressBar = true;
    view.barStyle = static_cast<unsigned long>(GetWindowLongA(bar, GWL_STYLE));
    RECT rect = RectInParent(bar);
    view.barLeft = rect.left;
    view.barTop = rect.top;
    view.barWidth = rect.right - rect.left;
    view.barHeight = rect.bottom - rect.top;
    PBRANGE range = {};
    // The structure receives both limits; the TRUE merely picks which limit the message returns,
    // and that result is not used.
    SendMessageA(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    view.rangeLow = range.iLow;
    view.rangeHigh = range.iHigh;
    view.position = static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0));
}

void ViewLabel(HWND label, StatusWindowView& view) {
    view.hasLabel = true;
    view.labelStyle = static_cast<unsigned long>(GetWindowLongA(label, GWL_STYLE));
    RECT rect = RectInParent(label);
    view.labelLeft = rect.left;
    view.labelTop = rect.top;
    view.labelWidth = rect.right - rect.left;
    view.labelHeight = rect.bottom - rect.top;
    view.labelText = TextOf(label);
}

}  // namespace

SetupWindow::SetupWindow(int left, int top, int width, int height, DWORD style) {
    RegisterSetupClass(Procedure);
    window_ = CreateWindowExA(0, kSetupClass, "Ludobox Setup", style, left, top, width, height,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window_ == nullptr) {
        ADD_FAILURE() << "cannot make the setup window";
        return;
    }
    // Messages sent during creation arrive before this pointer is set, hence the null check in
    // Procedure. The object cannot be copied, so the address stays right until the destructor
    // destroys the window.
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    DrainMessages();
}

SetupWindow::~SetupWindow() {
    if (window_ != nullptr) {
        KillTimer(window_, kObserveTimer);
        DestroyWindow(window_);
        DrainMessages();
    }
}

RECT SetupWindow::Rect() const {
    RECT rect = {};
    GetWindowRect(window_, &rect);
    return rect;
}

void SetupWindow::ObserveWhenPumped(std::function<void()> observe) {
    observe_ = std::move(observe);
    // With no timer callback given, the timer arrives as WM_TIMER in the window procedure. The
    // sleep does not pump messages, so the observer cannot run before this method returns.
    SetTimer(window_, kObserveTimer, USER_TIMER_MINIMUM, nullptr);
    Sleep(3 * USER_TIMER_MINIMUM);  // due before the module's first pump
}

void SetupWindow::OnTimer() {
    // Stopped before the observer runs, so that an observer that pumps messages is not called
    // again, and one that arms the timer anew keeps it.
    KillTimer(window_, kObserveTimer);
    if (observe_) {
        // Moving the callback out first lets it call ObserveWhenPumped without replacing the
        // function that is still running.
        std::function<void()> observe = std::move(observe_);
        observe_ = nullptr;
        ++observed_;
        observe();
    }
}

LRESULT CALLBACK SetupWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kObserveTimer) {
        auto* self = reinterpret_cast<SetupWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self != nullptr) {
            self->OnTimer();
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

StatusWindowView ViewStatusWindow() {
    StatusWindowView view;
    // The count covers this thread's windows, while FindWindowA searches the top-level windows of
    // all threads.
    EnumThreadWindows(GetCurrentThreadId(), CountStatusWindow,
                      reinterpret_cast<LPARAM>(&view.windowCount));
    HWND window = FindWindowA(kStatusClass, nullptr);
    if (window == nullptr) {
        return view;
    }
    view.found = true;
    view.title = TextOf(window);
    view.style = static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE));
    view.exStyle = static_cast<unsigned long>(GetWindowLongA(window, GWL_EXSTYLE));
    // GA_PARENT gives the desktop for a top-level window and never its owner, which is asked for
    // separately.
    view.hasParent = GetAncestor(window, GA_PARENT) != GetDesktopWindow();
    view.hasOwner = GetWindow(window, GW_OWNER) != nullptr;
    view.hasMenu = GetMenu(window) != nullptr;
    RECT rect = {};
    GetWindowRect(window, &rect);
    view.left = rect.left;
    view.top = rect.top;
    view.width = rect.right - rect.left;
    view.height = rect.bottom - rect.top;
    HWND bar = FindWindowExA(window, nullptr, PROGRESS_CLASSA, nullptr);
    if (bar != nullptr) {
        ViewProgressBar(bar, view);
    }
    HWND label = FindWindowExA(window, nullptr, "Static", nullptr);
    if (label != nullptr) {
        ViewLabel(label, view);
    }
    return view;
}

ExpectedPlacement PlacementOver(const RECT& setup) {
    ExpectedPlacement placement;
    // With a frame of 3 and a caption of 19 the size is 306 by 95. Over a setup window at (100,
    // 50) of 600 by 400, left is 100 + 294 / 2 = 247 and top is 50 + 305 / 3 = 151: centred
    // across, a third of the spare height down.
    placement.width = 2 * GetSystemMetrics(SM_CXDLGFRAME) + 300;
    placement.height = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME) + 70;
    placement.left = setup.left + ((setup.right - setup.left) - placement.width) / 2;
    placement.top = setup.top + ((setup.bottom - setup.top) - placement.height) / 3;
    return placement;
}
