// TOwningMap<T>: a TMap whose values are T objects it owns, so that its users
// neither cast nor delete. Keys are walked in byte order.
#pragma once

#include <new>

#include "core/Map.h"
#include "core/String.h"

template <typename T>
class TOwningMap {
public:
    TOwningMap() : map_(Release) {}

    int Count() const { return map_.Count(); }

    T* Find(const char* key) const {
        void* value = nullptr;
        return map_.Lookup(key, value) ? static_cast<T*>(value) : nullptr;
    }

    // The value under the key, made from `made` when there is none yet; null
    // when no room was left for it.
    T* FindOrAdd(const char* key, const T& made) {
        T* found = Find(key);
        if (found != nullptr)
            return found;
        T* value = new (std::nothrow) T(made);
        if (value == nullptr)
            return nullptr;
        map_.Set(key, value);
        if (Find(key) == value)
            return value;
        delete value;
        return nullptr;
    }

    // Calls visit(key, value) for every entry in key order.
    template <typename Visit>
    void ForEach(Visit visit) {
        TString key;
        void* value = nullptr;
        map_.First();
        while (map_.Next(key, value))
            visit(key, *static_cast<T*>(value));
    }

private:
    TOwningMap(const TOwningMap&) = delete;
    TOwningMap& operator=(const TOwningMap&) = delete;

    static void Release(void* value) { delete static_cast<T*>(value); }

    TMap map_;
};
