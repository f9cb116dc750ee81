// TRegKey: an open registry key under HKEY_CURRENT_USER that closes itself.
// Every datum is a key of its own whose default value holds the text (REG_SZ).
// Failures give a closed key; every operation on a closed key fails quietly.
#pragma once

#include "core/String.h"

struct HKEY__;
typedef HKEY__* RegistryHandle;  // the platform's HKEY

class TRegKey {
public:
    TRegKey();                                            // the player key, opened or created
    explicit TRegKey(const char* path);                   // null: closed; else opened or created
    TRegKey(const TRegKey& parent, const TString& name);  // existing subkey, never created
    TRegKey(const TRegKey& other);
    TRegKey& operator=(const TRegKey& other);
    // Taking over a key that is going (a key returned by value, say) keeps
    // its handle: the same key as a copy, without a second handle to close.
    // The key taken from is left closed.
    TRegKey(TRegKey&& other) noexcept;
    TRegKey& operator=(TRegKey&& other) noexcept;
    virtual ~TRegKey();

    bool IsClosed() const;
    // Every operation that lets go of the key's handle (assignment, reopening,
    // destruction) lets go of it through Close.
    virtual void Close();
    TRegKey OpenSubKey(const TString& name) const;
    TRegKey CreateSubKey(const TString& name) const;
    TRegKey WriteSubKey(const TString& name, const TString& value) const;
    // Deletes the subkey `name` with every key beneath it. True when it is
    // gone: deleted now, or not there.
    bool DeleteSubKey(const TString& name) const;
    // Deletes the key at `path` below this key (one name, or several joined
    // by backslashes) with one call, which the registry refuses while the
    // key has subkeys. True when the key is gone: deleted now, or not there.
    bool DeleteKeyWithoutSubKeys(const TString& path) const;
    // Deletes the key at `path` below this key whose one-call deletion was
    // refused: its subkeys are walked and deleted first, then the key. True
    // when it is gone; false when the registry kept it (a subkey it refused,
    // or one whose name the walk cannot read).
    bool DeleteKeyWithSubKeys(const TString& path) const;
    bool ReadValue(TString& value) const;
    // The default value of the existing subkey `name` (a path below this
    // key), read with one call and without a handle of its own; the empty
    // text when this key is closed or the subkey or its value is missing;
    // the invalid string when the value is there but memory to hold it is
    // not (ReadValue likewise).
    TString ReadSubKeyText(const TString& name) const;
    // The same, and `found` tells whether the subkey was there.
    TString ReadSubKeyText(const TString& name, bool& found) const;
    void WriteValue(const TString& text) const;

    // Closes this key, then holds the existing subkey `name` of `parent`,
    // never created (closed when it cannot be opened): the same key as
    // OpenSubKey gives, without a second handle to copy.
    void ReopenAsSubKey(const TRegKey& parent, const TString& name);

protected:
    // Holds the handle of `other` without a handle of its own; whoever calls
    // this forgets it again before this key closes.
    void ShareHandleOf(const TRegKey& other);

    RegistryHandle handle_;
};

// A walk over the subkeys of a key, from the last index down to index 0.
class TSubKeyCursor : public TRegKey {
public:
    explicit TSubKeyCursor(const TRegKey& walked);
    // A walk over the subkeys of the existing subkey `name` of `parent`
    // (closed when it cannot be opened), without a second handle to it. It
    // neither opens nor makes the player key: for walks that must make no
    // key, and for those below a walk that has made the player key already.
    TSubKeyCursor(const TRegKey& parent, const TString& name);
    // A walk over the subkeys of `walked` through its own handle, which the
    // cursor neither copies nor closes, so `walked` must outlive the cursor.
    // It neither opens nor makes the player key: for walks below one that
    // has made it already.
    struct BorrowWalked {};
    TSubKeyCursor(const TRegKey& walked, BorrowWalked);
    ~TSubKeyCursor() override;
    // Closes the cursor's own handle; a borrowed one is only forgotten, and
    // a handle the cursor takes after that is its own.
    void Close() override;
    TSubKeyCursor(const TSubKeyCursor&) = delete;
    TSubKeyCursor& operator=(const TSubKeyCursor&) = delete;
    bool NextName(TString& name);
    bool NextKey(TRegKey& key);
    // After the walk: false when a subkey could not be read, which ended the
    // walk before index 0.
    bool Complete() const;

private:
    void CountSubKeys();

    unsigned remaining_;
    bool failed_;
    bool borrowed_ = false;
};
