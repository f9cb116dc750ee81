// TRegKey over the Win32 registry calls. Every path is relative to
// HKEY_CURRENT_USER, every key is opened with KEY_ALL_ACCESS, and only default
// values are read and written. Each call passes a pump point
// (core/PumpPoint.h).
#include "core/RegKey.h"

#include <windows.h>

#include <climits>
#include <cstring>

#include "core/ProductRecords.h"
#include "core/PumpPoint.h"
#include "core/Vocabulary.h"
#include "core/win32/FileFaults.h"

namespace {

// Subkey names are read into a buffer of this size: the longest name the
// registry allows (255 characters) and its NUL, so every subkey can be read.
const DWORD kSubKeyNameSize = 256;

// A name that can be handed to the registry: none for an invalid string, whose
// text is only a placeholder.
const char* UsableName(const TString& name) {
    return name.IsValid() ? name.CStr() : nullptr;
}

// Making a key changes the registry; opening one that exists does not.
void FaultPointIfMissing(HKEY parent, const char* path) {
#ifdef LB_FILE_FAULTS
    HKEY existing = nullptr;
    if (RegOpenKeyExA(parent, path, 0, KEY_READ, &existing) == ERROR_SUCCESS) {
        RegCloseKey(existing);
        return;
    }
    LB_FILE_FAULT_POINT();
#else
    (void)parent;
    (void)path;
#endif
}

HKEY OpenOrCreate(HKEY parent, const char* path) {
    if (parent == nullptr || path == nullptr)
        return nullptr;
    FaultPointIfMissing(parent, path);
    HKEY key = nullptr;
    PassPumpPoint();
    LONG status = RegCreateKeyExA(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr);
    return status == ERROR_SUCCESS ? key : nullptr;
}

HKEY OpenExisting(HKEY parent, const char* name) {
    if (parent == nullptr)
        return nullptr;
    HKEY key = nullptr;
    PassPumpPoint();
    LONG status = RegOpenKeyExA(parent, name, 0, KEY_ALL_ACCESS, &key);
    return status == ERROR_SUCCESS ? key : nullptr;
}

// A second handle to the same key.
HKEY Duplicate(HKEY key) {
    return OpenExisting(key, nullptr);
}

}  // namespace

TRegKey::TRegKey() : handle_(OpenOrCreate(HKEY_CURRENT_USER, kPlayerKeyPath)) {}

TRegKey::TRegKey(const char* path) : handle_(OpenOrCreate(HKEY_CURRENT_USER, path)) {}

TRegKey::TRegKey(const TRegKey& parent, const TString& name)
    : handle_(UsableName(name) != nullptr ? OpenExisting(parent.handle_, name.CStr()) : nullptr) {}

TRegKey::TRegKey(const TRegKey& other) : handle_(Duplicate(other.handle_)) {}

TRegKey& TRegKey::operator=(const TRegKey& other) {
    // Taking the new handle first keeps assignment to itself harmless.
    HKEY copy = Duplicate(other.handle_);
    Close();
    handle_ = copy;
    return *this;
}

TRegKey::TRegKey(TRegKey&& other) noexcept : handle_(other.handle_) {
    other.handle_ = nullptr;
}

TRegKey& TRegKey::operator=(TRegKey&& other) noexcept {
    if (&other == this)
        return *this;
    Close();
    handle_ = other.handle_;
    other.handle_ = nullptr;
    return *this;
}

void TRegKey::ShareHandleOf(const TRegKey& other) {
    handle_ = other.handle_;
}

TRegKey::~TRegKey() {
    Close();
}

bool TRegKey::IsClosed() const {
    return handle_ == nullptr;
}

void TRegKey::Close() {
    if (handle_ == nullptr)
        return;
    PassPumpPoint();
    RegCloseKey(handle_);
    handle_ = nullptr;
}

void TRegKey::ReopenAsSubKey(const TRegKey& parent, const TString& name) {
    // Opened before this key closes, so that the parent may be this key.
    HKEY subKey = UsableName(name) != nullptr ? OpenExisting(parent.handle_, name.CStr()) : nullptr;
    Close();
    handle_ = subKey;
}

TRegKey TRegKey::OpenSubKey(const TString& name) const {
    return TRegKey(*this, name);
}

TRegKey TRegKey::CreateSubKey(const TString& name) const {
    TRegKey subKey(nullptr);
    subKey.handle_ = OpenOrCreate(handle_, UsableName(name));
    return subKey;
}

TRegKey TRegKey::WriteSubKey(const TString& name, const TString& value) const {
    TRegKey subKey = CreateSubKey(name);
    subKey.WriteValue(value);
    return subKey;
}

bool TRegKey::DeleteSubKey(const TString& name) const {
    // The registry refuses to delete a key that still has subkeys, so a key
    // without any goes at once and one with subkeys is walked.
    return DeleteKeyWithoutSubKeys(name) || DeleteKeyWithSubKeys(name);
}

bool TRegKey::DeleteKeyWithoutSubKeys(const TString& path) const {
    // An empty path would stand for this key itself.
    if (IsClosed() || UsableName(path) == nullptr || path.Length() == 0)
        return false;
    LB_FILE_FAULT_POINT();
    PassPumpPoint();
    const LONG status = RegDeleteKeyA(handle_, path.CStr());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool TRegKey::DeleteKeyWithSubKeys(const TString& path) const {
    if (IsClosed() || UsableName(path) == nullptr || path.Length() == 0)
        return false;
    TSubKeyCursor cursor(*this, path);
    if (cursor.IsClosed()) {
        // Gone already, or not to be opened: the deletion tells which.
        return DeleteKeyWithoutSubKeys(path);
    }
    TString childName;
    while (cursor.NextName(childName))
        cursor.DeleteSubKey(childName);
    cursor.Close();
    LB_FILE_FAULT_POINT();
    PassPumpPoint();
    const LONG status = RegDeleteKeyA(handle_, path.CStr());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

namespace {

// Most values are short: they are read in one query into a buffer of this
// size, and only a longer one is asked for its size first.
const DWORD kShortValueSize = 512;

// A value that was there but could not be held: the invalid string, never
// the empty text, which stands for a value that is not there.
bool ValueNotHeld(TString& value) {
    value = TString::Invalid();
    return false;
}

// The text of a value read into `bytes`: its bytes up to the first NUL.
bool TakeValueText(TString& value, const char* bytes, DWORD size) {
    char* buffer = value.LockBuffer(static_cast<int>(size) + 1);
    if (buffer == nullptr)
        return ValueNotHeld(value);
    std::memcpy(buffer, bytes, size);
    buffer[size] = '\0';
    value.UnlockBuffer(buffer);
    return true;
}

// A longer value: its size asked for first, then read into the string.
template <class Query>
bool ReadLongValueText(TString& value, Query query) {
    DWORD size = 0;
    if (query(nullptr, size) != ERROR_SUCCESS)
        return false;
    if (size >= static_cast<DWORD>(INT_MAX))
        return ValueNotHeld(value);
    char* buffer = value.LockBuffer(static_cast<int>(size) + 1);
    if (buffer == nullptr)
        return ValueNotHeld(value);
    DWORD read = size;
    const LONG status = query(buffer, read);
    if (status != ERROR_SUCCESS || read > size)
        read = 0;
    buffer[read] = '\0';
    value.UnlockBuffer(buffer);
    return status == ERROR_SUCCESS;
}

// Reads a default value through `query` (bytes into a buffer of the given
// size, or only the size needed when the buffer is null; the size read comes
// back in it): a short value in one query, a longer one after asking for its
// size. False, with the string as it was, when the first query fails; false,
// with the invalid string, when the value could not be held.
template <class Query>
bool ReadValueText(TString& value, Query query) {
    char shortValue[kShortValueSize];
    DWORD read = kShortValueSize;
    const LONG status = query(shortValue, read);
    if (status == ERROR_MORE_DATA)
        return ReadLongValueText(value, query);
    if (status != ERROR_SUCCESS)
        return false;
    return TakeValueText(value, shortValue, read <= kShortValueSize ? read : 0);
}

}  // namespace

bool TRegKey::ReadValue(TString& value) const {
    if (IsClosed())
        return false;
    return ReadValueText(value, [this](char* bytes, DWORD& size) {
        PassPumpPoint();
        return RegQueryValueExA(handle_, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(bytes),
                                &size);
    });
}

TString TRegKey::ReadSubKeyText(const TString& name) const {
    bool found = false;
    return ReadSubKeyText(name, found);
}

TString TRegKey::ReadSubKeyText(const TString& name, bool& found) const {
    TString value;
    found = false;
    if (IsClosed() || UsableName(name) == nullptr)
        return value;
    // The one call opens the subkey, reads its default value and closes it;
    // a subkey without a default value reads as the empty text.
    ReadValueText(value, [this, &name, &found](char* bytes, DWORD& size) {
        LONG count = static_cast<LONG>(size);
        PassPumpPoint();
        const LONG status = RegQueryValueA(handle_, name.CStr(), bytes, &count);
        size = static_cast<DWORD>(count);
        found = found || status == ERROR_SUCCESS || status == ERROR_MORE_DATA;
        return status;
    });
    return value;
}

void TRegKey::WriteValue(const TString& text) const {
    // An invalid string's text is a placeholder, not data.
    if (IsClosed() || !text.IsValid())
        return;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.CStr());
    LB_FILE_FAULT_POINT();
    PassPumpPoint();
    RegSetValueExA(handle_, nullptr, 0, REG_SZ, bytes, static_cast<DWORD>(text.Length()) + 1);
}

TSubKeyCursor::TSubKeyCursor(const TRegKey& walked) : TRegKey(), remaining_(0), failed_(false) {
    TRegKey::operator=(walked);
    CountSubKeys();
}

TSubKeyCursor::TSubKeyCursor(const TRegKey& parent, const TString& name)
    : TRegKey(static_cast<const char*>(nullptr)), remaining_(0), failed_(false) {
    // The walked key is opened straight into the cursor's own handle, and
    // the player key is left as it is.
    ReopenAsSubKey(parent, name);
    CountSubKeys();
}

TSubKeyCursor::TSubKeyCursor(const TRegKey& walked, BorrowWalked)
    : TRegKey(static_cast<const char*>(nullptr)), remaining_(0), failed_(false), borrowed_(true) {
    ShareHandleOf(walked);
    CountSubKeys();
}

TSubKeyCursor::~TSubKeyCursor() {
    // The key's own destructor would close the handle as its own.
    Close();
}

void TSubKeyCursor::Close() {
    // A borrowed handle stays open for the key it belongs to.
    if (borrowed_) {
        handle_ = nullptr;
        borrowed_ = false;
        return;
    }
    TRegKey::Close();
}

void TSubKeyCursor::CountSubKeys() {
    if (IsClosed())
        return;
    DWORD count = 0;
    PassPumpPoint();
    if (RegQueryInfoKeyA(handle_, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
        remaining_ = count;
    }
}

bool TSubKeyCursor::NextName(TString& name) {
    if (IsClosed() || remaining_ == 0)
        return false;
    --remaining_;
    char buffer[kSubKeyNameSize];
    DWORD size = kSubKeyNameSize;
    PassPumpPoint();
    if (RegEnumKeyExA(handle_, remaining_, buffer, &size, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
        remaining_ = 0;
        failed_ = true;
        return false;
    }
    name.Assign(buffer);
    return true;
}

bool TSubKeyCursor::Complete() const {
    return !failed_;
}

bool TSubKeyCursor::NextKey(TRegKey& key) {
    TString name;
    if (!NextName(name))
        return false;
    // Opened straight into the out key: no second handle to copy it.
    key.ReopenAsSubKey(*this, name);
    return true;
}
