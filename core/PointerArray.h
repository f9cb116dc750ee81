// An array of pointers that grows by doubling: only the pointers are copied,
// never what they point at.
#pragma once
#include <climits>
#include <new>

// Makes room for one more pointer after the first `count` of `items`, whose
// room is `capacity` (the first array holds `firstCapacity`); false, with the
// array as it was, when no larger array can be had.
template <class T>
bool GrowPointerArray(T**& items, int count, int& capacity, int firstCapacity) {
    if (count < capacity)
        return true;
    if (capacity > INT_MAX / 2)
        return false;
    const int room = capacity > 0 ? capacity * 2 : firstCapacity;
    T** grown = new (std::nothrow) T*[room];
    if (grown == nullptr)
        return false;
    for (int i = 0; i < count; ++i)
        grown[i] = items[i];
    delete[] items;
    items = grown;
    capacity = room;
    return true;
}
