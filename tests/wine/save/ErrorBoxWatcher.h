// ErrorBoxWatcher: while it lives, a thread of its own watches the thread that
// made it for message boxes (windows of class "#32770"). For each box it reads
// the caption and the text, runs the optional callback (still while the box is
// shown), and closes the box as its OK button would. Any code that may show a
// box on the test's thread needs a watcher, or it blocks for good.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SeenBox {
    std::string caption;
    std::string text;
};

class ErrorBoxWatcher {
public:
    explicit ErrorBoxWatcher(std::function<void()> whileShown = nullptr);
    ~ErrorBoxWatcher();
    ErrorBoxWatcher(const ErrorBoxWatcher&) = delete;
    ErrorBoxWatcher& operator=(const ErrorBoxWatcher&) = delete;

    // The boxes seen and closed so far, in order.
    std::vector<SeenBox> Boxes();

private:
    void Watch();
    void CloseBox(HWND box);

    DWORD watchedThread_;
    std::function<void()> whileShown_;
    std::atomic<bool> stop_;
    std::mutex mutex_;
    std::vector<SeenBox> boxes_;
    std::thread thread_;
};
