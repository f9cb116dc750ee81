// TPtrGroup<T>: an owning list of pointers, grown by doubling.
#pragma once
#include <new>

#include "core/PointerArray.h"

template <class T>
class TPtrGroup {
public:
    TPtrGroup()
        : items_(NewArray(kFirstCapacity)),
          count_(0),
          capacity_(items_ != nullptr ? kFirstCapacity : 0) {}

    virtual ~TPtrGroup() {
        for (int i = 0; i < count_; ++i)
            delete items_[i];
        delete[] items_;
    }

    // Appends a new item made from the text; nothing is added when the array
    // cannot be had or grown, or the item cannot be allocated.
    void Add(const char* text) {
        if (!Grow())
            return;
        T* item = NewItem(text);
        if (item != nullptr)
            items_[count_++] = item;
    }

    int Count() const { return count_; }

    // Deletes every item; the array stays for the next ones.
    void Clear() {
        for (int i = 0; i < count_; ++i)
            delete items_[i];
        count_ = 0;
    }

    T* At(int index) const { return index >= 0 && index < count_ ? items_[index] : nullptr; }

    // Makes room for one more item, doubling the array when it is full.
    bool Grow() { return GrowPointerArray(items_, count_, capacity_, kFirstCapacity); }

private:
    static const int kFirstCapacity = 16;

    TPtrGroup(const TPtrGroup&) = delete;
    TPtrGroup& operator=(const TPtrGroup&) = delete;

    static T** NewArray(int capacity) { return new (std::nothrow) T*[capacity]; }

    static T* NewItem(const char* text) { return new (std::nothrow) T(text); }

    T** items_;
    int count_;
    int capacity_;
};
