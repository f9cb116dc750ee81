#include "bench/wine/CallCounter.h"

#include <direct.h>
#include <io.h>
#include <sys/stat.h>

#include <x86intrin.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "bench/wine/ImportTable.h"

namespace {

// Room for every watched function (see kWatched).
const int kSlots = 48;

long long g_counts[kCallPhases][kSlots];
long long* g_row = g_counts[kPhaseTitles];
// Processor ticks spent inside each function, per phase.
unsigned long long g_ticks[kCallPhases][kSlots];
unsigned long long* g_tickRow = g_ticks[kPhaseTitles];
// The same for the calls that serve the update's journal, counted apart.
long long g_journalCounts[kCallPhases][kSlots];
unsigned long long g_journalTicks[kCallPhases][kSlots];
int g_phase = kPhaseTitles;

// Adds the ticks from its making to its end to the slot.
class TickSpan {
public:
    explicit TickSpan(int slot) : slot_(slot), start_(__rdtsc()) {}
    ~TickSpan() { g_tickRow[slot_] += __rdtsc() - start_; }

private:
    int slot_;
    unsigned long long start_;
};
// The journal of the update: its file name, and the streams open on it.
const char kJournalName[] = "Update$journal.txt";
const int kJournalStreamRoom = 4;
FILE* g_journalStreams[kJournalStreamRoom];

bool IsJournalPath(const char* path) {
    if (path == nullptr)
        return false;
    const size_t length = std::strlen(path);
    const size_t nameLength = sizeof kJournalName - 1;
    return length >= nameLength && _stricmp(path + length - nameLength, kJournalName) == 0 &&
           (length == nameLength || path[length - nameLength - 1] == '\\');
}

bool IsJournalStream(FILE* stream) {
    for (FILE* journal : g_journalStreams) {
        if (stream != nullptr && journal == stream)
            return true;
    }
    return false;
}

bool IsJournalDescriptor(int descriptor) {
    for (FILE* journal : g_journalStreams) {
        if (journal != nullptr && _fileno(journal) == descriptor)
            return true;
    }
    return false;
}

void NoteJournalStream(FILE* stream, bool open) {
    for (FILE*& journal : g_journalStreams) {
        if (open ? journal == nullptr : journal == stream) {
            journal = open ? stream : nullptr;
            return;
        }
    }
}

// While it lives, the calls are counted as the journal's (and the system
// calls they make with them).
class JournalScope {
public:
    explicit JournalScope(bool journal) : active_(journal && g_row == g_counts[g_phase]) {
        if (!active_)
            return;
        g_row = g_journalCounts[g_phase];
        g_tickRow = g_journalTicks[g_phase];
    }
    ~JournalScope() {
        if (!active_)
            return;
        g_row = g_counts[g_phase];
        g_tickRow = g_ticks[g_phase];
    }

private:
    bool active_;
};

// Which calls serve the journal, told by their arguments: a path naming it,
// a stream or a descriptor open on it. Every other slot serves the update.
// A slot whose call needs no note made after it.
struct NothingAfter {
    template <class Result>
    static void After(bool, Result) {}
};

template <int Slot>
struct Journal : NothingAfter {
    template <class... Arguments>
    static bool Concerns(Arguments...) {
        return false;
    }
};

void* g_originals[kSlots];
bool g_found[kSlots];
// Whether a slot's calls are registry or file-system calls (set when the
// counter is installed), and who is told of each of them.
bool g_systemCallSlot[kSlots];
void (*g_systemCallObserver)(const char*) = nullptr;

// The name of the function a slot watches (kWatched, below).
const char* WatchedName(int slot);

void NoteCall(int slot) {
    if (g_systemCallObserver != nullptr && g_systemCallSlot[slot])
        g_systemCallObserver(WatchedName(slot));
}
int g_pendingPhase = -1;
LARGE_INTEGER g_phaseStart[kCallPhases];

// A forwarder for one slot: counts the call in the current phase, then calls
// the function the import table held.
template <int Slot, class Function>
struct Forwarder;

template <int Slot, class Result, class... Arguments>
struct Forwarder<Slot, Result (*)(Arguments...)> {
    static Result Call(Arguments... arguments) {
        const bool journal = Journal<Slot>::Concerns(arguments...);
        const JournalScope scope(journal);
        ++g_row[Slot];
        NoteCall(Slot);
        Result result;
        {
            const TickSpan span(Slot);
            result = reinterpret_cast<Result (*)(Arguments...)>(g_originals[Slot])(arguments...);
        }
        Journal<Slot>::After(journal, result);
        return result;
    }
};

// Slots with a forwarder of their own.
enum SpecialSlot { kFputsSlot = 0, kFflushSlot = 1, kFprintfSlot = 2 };

// The journal records that end a phase, with the phase that follows.
struct PhaseEnd {
    const char* record;
    int next;
};
const PhaseEnd kPhaseEnds[] = {
    {"titles-done", kPhasePositions},
    {"positions-done", kPhaseTrim},
    {"rescue", kPhaseRescue},
};

bool IsRecord(const char* text, const char* type) {
    const size_t length = std::strlen(type);
    return std::strncmp(text, type, length) == 0 &&
           (text[length] == '\t' || text[length] == '\n' || text[length] == '\0');
}

int CountedFputs(const char* text, FILE* stream) {
    const JournalScope scope(IsJournalStream(stream));
    ++g_row[kFputsSlot];
    const TickSpan span(kFputsSlot);
    for (const PhaseEnd& end : kPhaseEnds) {
        if (text != nullptr && IsRecord(text, end.record))
            g_pendingPhase = end.next;
    }
    return reinterpret_cast<int (*)(const char*, FILE*)>(g_originals[kFputsSlot])(text, stream);
}

int CountedFflush(FILE* stream) {
    int result = 0;
    {
        const JournalScope scope(IsJournalStream(stream));
        ++g_row[kFflushSlot];
        NoteCall(kFflushSlot);
        const TickSpan span(kFflushSlot);
        result = reinterpret_cast<int (*)(FILE*)>(g_originals[kFflushSlot])(stream);
    }
    if (g_pendingPhase >= 0) {
        EnterCallPhase(g_pendingPhase);
        g_pendingPhase = -1;
    }
    return result;
}

typedef int (*VfprintfFunction)(FILE*, const char*, va_list);
VfprintfFunction g_vfprintf = nullptr;

int CountedFprintf(FILE* stream, const char* format, ...) {
    ++g_row[kFprintfSlot];
    const TickSpan span(kFprintfSlot);
    va_list arguments;
    va_start(arguments, format);
    const int result = g_vfprintf(stream, format, arguments);
    va_end(arguments);
    return result;
}

struct Watched {
    const char* name;
    CallKind kind;
    void* forwarder;
};

// The C run-time's declarations carry attributes (nonnull ...) that a
// template argument drops; the forwarders need only the types.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-attributes"

// The slots below whose calls can serve the journal.
template <>
struct Journal<19> {  // fopen
    static bool Concerns(const char* path, const char*) { return IsJournalPath(path); }
    static void After(bool journal, FILE* stream) {
        if (journal && stream != nullptr)
            NoteJournalStream(stream, true);
    }
};
template <>
struct Journal<20> : NothingAfter {  // fclose
    // The stream is gone with the call: it is forgotten here.
    static bool Concerns(FILE* stream) {
        const bool journal = IsJournalStream(stream);
        if (journal)
            NoteJournalStream(stream, false);
        return journal;
    }
};
template <>
struct Journal<21> : NothingAfter {  // fread
    static bool Concerns(void*, size_t, size_t, FILE* stream) { return IsJournalStream(stream); }
};
template <>
struct Journal<22> : NothingAfter {  // fseek
    static bool Concerns(FILE* stream, long, int) { return IsJournalStream(stream); }
};
template <>
struct Journal<23> : NothingAfter {  // ftell
    static bool Concerns(FILE* stream) { return IsJournalStream(stream); }
};
template <>
struct Journal<24> : NothingAfter {  // remove
    static bool Concerns(const char* path) { return IsJournalPath(path); }
};
template <>
struct Journal<26> : NothingAfter {  // fputc
    static bool Concerns(int, FILE* stream) { return IsJournalStream(stream); }
};
template <>
struct Journal<27> : NothingAfter {  // fwrite
    static bool Concerns(const void*, size_t, size_t, FILE* stream) {
        return IsJournalStream(stream);
    }
};
template <>
struct Journal<29> : NothingAfter {  // _commit
    static bool Concerns(int descriptor) { return IsJournalDescriptor(descriptor); }
};
template <>
struct Journal<30> : NothingAfter {  // _chsize
    static bool Concerns(int descriptor, long) { return IsJournalDescriptor(descriptor); }
};

#define LB_WATCH(slot, kind, function) \
    { #function, kind, reinterpret_cast < void*>(&Forwarder <slot, decltype(&function)>::Call) }

// Indexed by slot. The registry calls are the advapi32 ones; the file-system
// calls are those that reach the system; stream writes are the buffered
// writes of the C run-time, which reach it only through fflush or fclose.
const Watched kWatched[] = {
    {"fputs", CallKind::StreamWrite, reinterpret_cast<void*>(&CountedFputs)},
    {"fflush", CallKind::FileSystem, reinterpret_cast<void*>(&CountedFflush)},
    {"fprintf", CallKind::StreamWrite, reinterpret_cast<void*>(&CountedFprintf)},
    LB_WATCH(3, CallKind::Registry, RegCloseKey),
    LB_WATCH(4, CallKind::Registry, RegCreateKeyExA),
    LB_WATCH(5, CallKind::Registry, RegDeleteKeyA),
    LB_WATCH(6, CallKind::Registry, RegEnumKeyExA),
    LB_WATCH(7, CallKind::Registry, RegOpenKeyExA),
    LB_WATCH(8, CallKind::Registry, RegQueryInfoKeyA),
    LB_WATCH(9, CallKind::Registry, RegQueryValueExA),
    LB_WATCH(10, CallKind::Registry, RegSetValueExA),
    LB_WATCH(11, CallKind::FileSystem, GetFileAttributesA),
    LB_WATCH(12, CallKind::FileSystem, SetFileAttributesA),
    LB_WATCH(13, CallKind::FileSystem, RemoveDirectoryA),
    LB_WATCH(14, CallKind::FileSystem, _findfirst64),
    LB_WATCH(15, CallKind::FileSystem, _findnext64),
    LB_WATCH(16, CallKind::FileSystem, _findclose),
    LB_WATCH(17, CallKind::FileSystem, _mkdir),
    LB_WATCH(18, CallKind::FileSystem, _stat64),
    LB_WATCH(19, CallKind::FileSystem, fopen),
    LB_WATCH(20, CallKind::FileSystem, fclose),
    LB_WATCH(21, CallKind::FileSystem, fread),
    LB_WATCH(22, CallKind::FileSystem, fseek),
    LB_WATCH(23, CallKind::FileSystem, ftell),
    LB_WATCH(24, CallKind::FileSystem, remove),
    LB_WATCH(25, CallKind::FileSystem, rename),
    LB_WATCH(26, CallKind::StreamWrite, fputc),
    LB_WATCH(27, CallKind::StreamWrite, fwrite),
    LB_WATCH(28, CallKind::StreamWrite, vfprintf),
    // Forcing the journal onto the disk, and cutting it back.
    LB_WATCH(29, CallKind::FileSystem, _commit),
    LB_WATCH(30, CallKind::FileSystem, _chsize),
    // Folder identity.
    LB_WATCH(31, CallKind::FileSystem, GetFullPathNameA),
    LB_WATCH(32, CallKind::FileSystem, GetLongPathNameA),
    // The floor's own calls, which the DLL makes through the C run-time.
    LB_WATCH(33, CallKind::FileSystem, CreateDirectoryA),
    LB_WATCH(34, CallKind::FileSystem, CreateFileA),
    LB_WATCH(35, CallKind::FileSystem, MoveFileExA),
    LB_WATCH(36, CallKind::FileSystem, FindFirstFileA),
    LB_WATCH(37, CallKind::FileSystem, FindNextFileA),
    LB_WATCH(38, CallKind::FileSystem, FindClose),
    LB_WATCH(39, CallKind::FileSystem, CloseHandle),
    // Looked up at run time by the floor (XP's advapi32 lacks it), so counted
    // by the floor's own note of each call (CountLookedUpCall).
    {"RegGetValueA", CallKind::Registry, nullptr},
    // A subkey's default value read in one call.
    LB_WATCH(41, CallKind::Registry, RegQueryValueA),
    // A look at a path: its attributes and size in one call.
    LB_WATCH(42, CallKind::FileSystem, GetFileAttributesExA),
    // Seen in the C run-time's own import table: the writes that reach the
    // system, from fflush, fclose or a stream that writes through. It stays
    // the last slot.
    LB_WATCH(43, CallKind::FileSystem, WriteFile),
};
const int kWatchedCount = sizeof kWatched / sizeof kWatched[0];
static_assert(kWatchedCount <= kSlots, "more watched functions than slots");

const char* WatchedName(int slot) {
    return kWatched[slot].name;
}

#undef LB_WATCH
#pragma GCC diagnostic pop

int SlotOf(const char* name) {
    for (int slot = 0; slot < kWatchedCount; ++slot) {
        if (std::strcmp(kWatched[slot].name, name) == 0)
            return slot;
    }
    return -1;
}

bool Redirect(void** entry, int slot) {
    if (!RepointImport(entry, kWatched[slot].forwarder, &g_originals[slot]))
        return false;
    g_found[slot] = true;
    return true;
}

// The last slot is watched in the C run-time, every other one in the DLL;
// the benchmark's own module has them all.
const int kRuntimeSlot = kWatchedCount - 1;
enum class Slots { Module, Runtime, All };

bool IsWatchedIn(int slot, Slots slots) {
    return slots == Slots::All || (slot == kRuntimeSlot) == (slots == Slots::Runtime);
}

}  // namespace

const char* PhaseName(int phase) {
    static const char* const kNames[kCallPhases] = {"titles", "positions", "trim", "rescue"};
    return phase >= 0 && phase < kCallPhases ? kNames[phase] : "?";
}

const char* KindName(CallKind kind) {
    switch (kind) {
        case CallKind::Registry:
            return "reg";
        case CallKind::FileSystem:
            return "fs";
        case CallKind::StreamWrite:
            break;
    }
    return "write";
}

namespace {

bool RedirectModule(HMODULE module, Slots slots) {
    return VisitImportsByName(module, [slots](const char* name, void** entry) {
        const int slot = SlotOf(name);
        return slot < 0 || kWatched[slot].forwarder == nullptr || !IsWatchedIn(slot, slots) ||
               Redirect(entry, slot);
    });
}

}  // namespace

bool InstallCallCounter(HMODULE module) {
    HMODULE runtime = GetModuleHandleA("msvcrt.dll");
    g_vfprintf = reinterpret_cast<VfprintfFunction>(
        reinterpret_cast<void*>(GetProcAddress(runtime, "vfprintf")));
    if (g_vfprintf == nullptr || !RedirectModule(module, Slots::Module))
        return false;
    for (int slot = 0; slot < kWatchedCount; ++slot)
        g_systemCallSlot[slot] = kWatched[slot].kind != CallKind::StreamWrite;
    // The run-time's writes are counted only when its import table shows them.
    RedirectModule(runtime, Slots::Runtime);
    ResetCallCounts();
    return true;
}

bool CountCallsOfModule(HMODULE module) {
    return RedirectModule(module, Slots::All);
}

void ObserveSystemCalls(void (*observer)(const char* name)) {
    g_systemCallObserver = observer;
}

int CurrentCallPhase() {
    return g_phase;
}

void EnterCallPhase(int phase) {
    if (phase < 0 || phase >= kCallPhases)
        return;
    g_phase = phase;
    g_row = g_counts[phase];
    g_tickRow = g_ticks[phase];
    QueryPerformanceCounter(&g_phaseStart[phase]);
}

void CountLookedUpCall(const char* name) {
    const int slot = SlotOf(name);
    if (slot < 0)
        return;
    g_found[slot] = true;
    ++g_row[slot];
    NoteCall(slot);
}

void ResetCallCounts() {
    std::memset(g_counts, 0, sizeof g_counts);
    std::memset(g_ticks, 0, sizeof g_ticks);
    std::memset(g_journalCounts, 0, sizeof g_journalCounts);
    std::memset(g_journalTicks, 0, sizeof g_journalTicks);
    g_phase = kPhaseTitles;
    g_row = g_counts[kPhaseTitles];
    g_tickRow = g_ticks[kPhaseTitles];
    g_pendingPhase = -1;
    for (LARGE_INTEGER& start : g_phaseStart)
        QueryPerformanceCounter(&start);
}

void PhaseSeconds(double seconds[kCallPhases]) {
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    for (int phase = 0; phase < kCallPhases; ++phase) {
        const LONGLONG end =
            phase + 1 < kCallPhases ? g_phaseStart[phase + 1].QuadPart : now.QuadPart;
        seconds[phase] = static_cast<double>(end - g_phaseStart[phase].QuadPart) /
                         static_cast<double>(frequency.QuadPart);
    }
}

std::vector<CalledFunction> CallCounts() {
    std::vector<CalledFunction> functions;
    for (int slot = 0; slot < kWatchedCount; ++slot) {
        if (!g_found[slot])
            continue;
        CalledFunction function{kWatched[slot].name, kWatched[slot].kind, {}, {}, {}, {}};
        for (int phase = 0; phase < kCallPhases; ++phase) {
            function.calls[phase] = g_counts[phase][slot];
            function.ticks[phase] = g_ticks[phase][slot];
            function.journalCalls[phase] = g_journalCounts[phase][slot];
            function.journalTicks[phase] = g_journalTicks[phase][slot];
        }
        functions.push_back(function);
    }
    return functions;
}

long long CallsOf(CallKind kind, int phase) {
    long long total = 0;
    for (int slot = 0; slot < kWatchedCount; ++slot) {
        if (g_found[slot] && kWatched[slot].kind == kind)
            total += g_counts[phase][slot];
    }
    return total;
}
