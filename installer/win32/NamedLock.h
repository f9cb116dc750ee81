// TNamedLock: a lock that every process sees by its name, a named kernel
// mutex. Taking it never waits: it is free and taken, or it is not. A holder
// that ends without giving it back (killed, crashed) leaves it abandoned,
// and the system hands an abandoned lock over as a free one. The lock goes
// with the object, on every way out of the scope that holds it.
#pragma once

class TNamedLock {
public:
    TNamedLock() : handle_(nullptr) {}
    // Gives the lock back when this object holds it.
    ~TNamedLock();
    TNamedLock(const TNamedLock&) = delete;
    TNamedLock& operator=(const TNamedLock&) = delete;

    // Takes the lock of that name (the system's rules for a mutex's name:
    // at most 260 characters, no backslash but after "Global" or "Local").
    // False when another thread holds it, when another user's process holds
    // it (its lock is not open to this user), or when it cannot be made; an
    // object holds one lock at most. The thread that holds a mutex may take
    // it again: this lock says nothing of the calling thread's own runs.
    bool Take(const char* name);
    bool Holds() const { return handle_ != nullptr; }

private:
    void* handle_;
};
