#include "updater/PositionManager.h"

#include "core/Files.h"
#include "core/Vocabulary.h"
#include "updater/OrderText.h"

TPositionManager::TPositionManager(bool requireMetadata) : requireMetadata(requireMetadata) {}

void TPositionManager::SetFolder(const TString& path) {
    folder = path;
}

TString TPositionManager::OrderFilePath() const {
    return folder + Word(Vocab::metadata_txt);
}

void TPositionManager::LoadOrder() {
    ReadRanks(true);
    if (unsaved)
        SaveOrder();
}

void TPositionManager::ReadOrder(bool orderFileThere) {
    ReadRanks(orderFileThere);
    // As the write that LoadOrder makes would number them.
    if (unsaved)
        positions.Renumber();
}

void TPositionManager::ReadRanks(bool orderFileThere) {
    positions.Clear();
    ListFolders();
    unsaved = !OrderFileInLine(orderFileThere);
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

// Ranks the titles the order file names by their places in it; true when the
// file names exactly the titles listed (a file that cannot be read names none).
bool TPositionManager::OrderFileInLine(bool orderFileThere) {
    int length = 0;
    char* text = orderFileThere ? ReadWholeFile(OrderFilePath().CStr(), length) : nullptr;
    const bool inLine = ApplyOrderText(positions, text);
    delete[] text;
    return inLine;
}

bool TPositionManager::SetPosition(const TString& name, int position) {
    positions.Place(name.CStr(), position);
    return SaveOrder();
}

void TPositionManager::PlaceUnsaved(const TString& name, int position) {
    positions.Place(name.CStr(), position);
    positions.Renumber();
    unsaved = true;
}

bool TPositionManager::SaveOrder() {
    // The file holds one line of folder names, which never hold a line feed:
    // it is written as it is stored, with its CR LF, and unbuffered, so that
    // the whole line reaches the system in one write. It is written whole
    // beside the order file and then put in its place, so that the order file
    // is never cut short or left empty by a full disk or a kill.
    const TString orderPath = OrderFilePath();
    const TString newPath = folder + kNewOrderFileName;
    if (!newPath.IsValid())
        return false;
    FILE* orderFile = OpenNewForAppend(newPath.CStr());
    if (orderFile == nullptr)
        return false;
    std::setvbuf(orderFile, nullptr, _IONBF, 0);
    positions.Renumber();
    const bool written = WriteOrderLine(positions, orderFile, "\r\n");
    const bool closed = CloseFile(orderFile);
    if (written && closed && SwapInFile(newPath.CStr(), orderPath.CStr())) {
        unsaved = false;
        return true;
    }
    RemoveFile(newPath.CStr());
    return false;
}

bool WriteOrderLine(const TTitleOrder& order, FILE* file, const char* ending) {
    char* line = OrderLineText(order, ending);
    if (line != nullptr) {
        const bool written = std::fputs(line, file) >= 0;
        delete[] line;
        return written;
    }
    bool written = true;
    for (int i = 0; i < order.Count(); ++i) {
        if (i > 0)
            written = std::fputs(", ", file) >= 0 && written;
        written = std::fputs(order.NameAt(i), file) >= 0 && written;
    }
    return std::fputs(ending, file) >= 0 && written;
}
