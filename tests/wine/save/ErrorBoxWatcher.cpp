/*
 * Finds the dialog boxes that one thread shows, notes their caption and text, and closes them with
 * OK, working from a second thread because a modal box holds up the code that shows it. The
 * constructor takes the calling thread's id and starts the polling loop; the destructor raises the
 * stop flag and joins. The list of boxes is shared between threads under the mutex.
 */
#include "tests/wine/save/ErrorBoxWatcher.h"

#include <cstring>

namespace {

const int kDialogTextItem = 0xFFFF;

BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    if (std::strcmp(className, "#32770") != 0 || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

std::string Caption(HWND box) {
    char text[1024] = {};
    GetWindowTextA(box, text, sizeof text);
    return text;
}

std::string BoxText(HWND box) {
    char text[4096] = {};
    GetDlgItemTextA(box, kDialogTextItem, text, sizeof text);
    return text;
}

}  // namespace

ErrorBoxWatcher::ErrorBoxWatcher(std::function<void()> whileShown)
    : watchedThread_(GetCurrentThreadId()),
      whileShown_(std::move(whileShown)),
      stop_(false),
      thread_(&ErrorBoxWatcher::Watch, this) {}

ErrorBoxWatcher::~ErrorBoxWatcher() {
    stop_ = true;
    thread_.join();
}

std::vector<SeenBox> ErrorBoxWatcher::Boxes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return boxes_;
}

void ErrorBoxWatcher::Watch() {
    while (!stop_) {
        HWND box = nullptr;
        EnumThreadWindows(watchedThread_, FindDialog, reinterpret_cast<LPARAM>(&box));
        if (box != nullptr) {
            CloseBox(box);
        } else {
            Sleep(5);
        }
    }
}

void ErrorBoxWatcher::CloseBox(HWND box) {
    // The text control may be filled a moment after the window shows.
    Sleep(20);
    SeenBox seen = {Caption(box), BoxText(box)};
    if (whileShown_)
        whileShown_();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        boxes_.push_back(seen);
    }
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    // Waiting until the box is gone keeps the loop from finding and recording it again; the stop
    // flag ends the wait if the box stays.
    while (IsWindow(box) && !stop_)
        Sleep(5);
}
