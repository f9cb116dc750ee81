#include "updater/PositionManager.h"

#include <climits>
#include <cstring>
#include <new>

#include "core/Allocation.h"
#include "core/Files.h"
#include "core/Vocabulary.h"
#include "updater/ReversePositionMap.h"

namespace {

// Folders missing from the order file are ranked after every named one, from
// this rank up, in listing order.
const int kFirstUnlistedRank = 0x3FFFFFFF;

// SetPosition turns every rank r into 2r + 1 and the new position p into 2p;
// both stay in the 32-bit range while r and p lie within these bounds.
const int kLowestDoublingValue = INT_MIN / 2;
const int kHighestDoublingValue = (INT_MAX - 1) / 2;

bool CanDouble(int value) {
    return value >= kLowestDoublingValue && value <= kHighestDoublingValue;
}

// 2 * value + extra, held to the 32-bit range (reached only when a rank could
// not be renumbered for want of memory).
int Doubled(int value, int extra) {
    const long long doubled = 2LL * value + extra;
    if (doubled > INT_MAX)
        return INT_MAX;
    if (doubled < INT_MIN)
        return INT_MIN;
    return static_cast<int>(doubled);
}

}  // namespace

TPositionManager::TPositionManager(bool requireMetadata) : requireMetadata(requireMetadata) {}

void TPositionManager::SetFolder(const TString& path) {
    folder = path;
}

TString TPositionManager::OrderFilePath() const {
    return folder + Word(Vocab::metadata_txt);
}

void TPositionManager::LoadOrder() {
    positions.Clear();
    ListFolders();
    int listed = 0;
    int matched = 0;
    ReadOrderFile(listed, matched);
    if (listed != matched || positions.Count() != matched)
        SaveOrder();
}

void TPositionManager::ListFolders() {
    char name[kPathBufferSize];
    int rank = kFirstUnlistedRank;
    for (int index = 0;; ++index) {
        const int flags = ListFolder(folder.CStr(), index, name);
        if (flags == 0)
            break;
        if ((flags & kEntryFolder) == 0)
            continue;
        if (requireMetadata &&
            !PathExists((folder + name + '\\' + Word(Vocab::metadata_txt)).CStr()))
            continue;
        positions.SetRank(name, rank++);
    }
}

void TPositionManager::ReadOrderFile(int& listed, int& matched) {
    int length = 0;
    char* text = ReadWholeFile(OrderFilePath().CStr(), length);
    if (text == nullptr)
        return;
    int place = 1;
    for (const char* piece = text;;) {
        const char* comma = piece;
        while (*comma != '\0' && *comma != ',')
            ++comma;
        const TString name = TrimSpan(piece, static_cast<int>(comma - piece));
        if (name.Length() > 0) {
            ++listed;
            int rank = 0;
            if (positions.LookupRank(name.CStr(), rank)) {
                positions.SetRank(name.CStr(), place++);
                ++matched;
            }
        }
        if (*comma == '\0')
            break;
        piece = comma + 1;
    }
    delete[] text;
}

bool TPositionManager::SetPosition(const TString& name, int position) {
    if (!RanksCanDouble(position)) {
        Renumber(nullptr);
        const int last = positions.Count() + 1;
        position = position < 0 ? 0 : (position > last ? last : position);
    }
    TString key;
    void* value = nullptr;
    positions.First();
    while (positions.Next(key, value)) {
        positions.SetRank(key.CStr(), Doubled(TPositionMap::RankOf(value), 1));
    }
    positions.SetRank(name.CStr(), Doubled(position, 0));
    return SaveOrder();
}

bool TPositionManager::RanksCanDouble(int position) {
    if (!CanDouble(position))
        return false;
    TString key;
    void* value = nullptr;
    positions.First();
    while (positions.Next(key, value)) {
        if (!CanDouble(TPositionMap::RankOf(value)))
            return false;
    }
    return true;
}

bool TPositionManager::SaveOrder() {
    FILE* orderFile = OpenTextForWrite(OrderFilePath().CStr());
    if (orderFile == nullptr)
        return false;
    Renumber(orderFile);
    std::fputs("\n", orderFile);
    std::fclose(orderFile);
    return true;
}

// Gives the titles the ranks 1 to n in their present order and, when a file
// is given, writes their names to it separated by ", ".
void TPositionManager::Renumber(FILE* orderFile) {
    TReversePositionMap byRank;
    TString key;
    void* value = nullptr;
    positions.First();
    while (positions.Next(key, value))
        byRank.AddEntry(TPositionMap::RankOf(value), key.CStr());

    long rank = 0;
    TString name;
    int written = 0;
    byRank.First();
    while (byRank.NextEntry(rank, name))
        positions.SetRank(name.CStr(), ++written);
    if (orderFile != nullptr)
        WriteOrderLine(byRank, orderFile);
}

void WriteOrderLine(TReversePositionMap& byRank, FILE* file) {
    long rank = 0;
    TString name;
    size_t lineLength = 0;
    bool first = true;
    byRank.First();
    while (byRank.NextEntry(rank, name)) {
        lineLength += static_cast<size_t>(name.Length()) + (first ? 0 : 2);
        first = false;
    }
    char* line = AllocationRefused() ? nullptr : new (std::nothrow) char[lineLength + 1];
    size_t used = 0;
    first = true;
    byRank.First();
    while (byRank.NextEntry(rank, name)) {
        const char* separator = first ? "" : ", ";
        first = false;
        if (line == nullptr) {
            std::fputs(separator, file);
            std::fputs(name.CStr(), file);
            continue;
        }
        const size_t separatorLength = std::strlen(separator);
        const size_t nameLength = static_cast<size_t>(name.Length());
        if (used + separatorLength + nameLength > lineLength)
            break;  // the map cannot have changed since the line was measured
        std::memcpy(line + used, separator, separatorLength);
        std::memcpy(line + used + separatorLength, name.CStr(), nameLength);
        used += separatorLength + nameLength;
    }
    if (line == nullptr)
        return;
    line[used] = '\0';
    std::fputs(line, file);
    delete[] line;
}
