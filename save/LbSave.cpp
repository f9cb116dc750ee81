/*
 * Saves one title by asking the host for its URLs, files and texts and laying the answers down in
 * the title folder. Open has to succeed first, since it fetches the main URL against which
 * MediaPathFor turns each later URL into a path under the media folder. WriteTitle then writes the
 * three groups in turn. A single URL that is refused on the way is dropped quietly and does not
 * fail the save.
 */
#include "save/LbSave.h"

#include <cstdio>
#include <cstring>

#include "core/Files.h"
#include "core/Names.h"
#include "core/PathCheck.h"
#include "core/TagText.h"
#include "core/Vocabulary.h"
#include "save/ParameterList.h"
#include "save/SavableUrl.h"
#include "save/SaveDate.h"

namespace {

// The host's count, held to the most URLs asked.
int BoundedCount(int count) {
    // A negative count passes through unchanged, and the loops that use it then run zero times.
    return count < kMostUrlsAsked ? count : kMostUrlsAsked;
}

}  // namespace

TLbSave::TLbSave(const SaveHostFuncs* host, LbHostContext hostContext, const TString& folder)
    : TTitle2(folder), host_(host), hostContext_(hostContext) {}

TLbSave::~TLbSave() {}

bool TLbSave::FolderFits(const char* folder) {
    const TString& media = Word(Vocab::zylmedia);
    const TString& icon = Word(Vocab::ludobox_picon_bmp);
    if (folder == nullptr || !media.IsValid() || !icon.IsValid())
        return false;
    // The 1 is the backslash between media folder and icon name. The comparison below is strict
    // because the buffer must also hold the final NUL.
    const std::size_t longest = std::strlen(folder) + static_cast<std::size_t>(media.Length()) + 1 +
                                static_cast<std::size_t>(icon.Length());
    return longest < static_cast<std::size_t>(kPathBufferSize);
}

bool TLbSave::Open() {
    // Tested before the base class makes anything on disk.
    if (!folder.IsValid() || !FolderFits(folder.CStr()))
        return false;
    if (!TTitle2::Open())
        return false;
    if (AskMovieUrlCount() < 1)
        return false;
    mainUrl_ = AskMovieUrl(0);
    const TString iconPath = GetIconPath();
    if (!iconPath.IsValid())
        return false;
    return AskWriteIcon(iconPath);
}

bool TLbSave::WriteTitle() {
    WriteUrls();
    WriteParameters();
    WriteMisc();
    return true;
}

void TLbSave::WriteUrls() {
    const int movieCount = AskMovieUrlCount();
    // The count is asked again here, not remembered from Open, so zero has to be handled once
    // more.
    TUrlWriter urls(*this, movieCount < 1 ? TString("/") : AskMovieUrl(0));
    const int moviesAsked = BoundedCount(movieCount);
    for (int index = 0; index < moviesAsked; ++index) {
        SaveResource(AskMovieUrl(index), urls);
    }
    const int resourceCount = BoundedCount(AskResourceUrlCount());
    char buffer[LB_HOST_TEXT_BUFFER_SIZE];
    // An unanswered resource URL is skipped here; an unanswered movie URL comes back as the empty
    // text, which IsSavableUrl refuses.
    for (int index = 0; index < resourceCount; ++index) {
        if (AskResourceUrl(index, buffer))
            SaveResource(TString(buffer), urls);
    }
    AskEndUrlLists();
    urls.Write();
}

void TLbSave::SaveResource(const TString& url, TUrlWriter& urls) {
    if (!IsSavableUrl(url))
        return;
    char path[kPathBufferSize];
    if (!MediaPathFor(url, path))
        return;
    // When two URLs lead to the same path the first one wins: the second is neither written nor
    // added to the list.
    if (PathExists(path))
        return;
    MakeParentFolders(path);
    AskWriteUrlToFile(url, path);
    urls.AddUrl(url);
}

// The media folder + the url's relative path. False when the relative path
// would leave the media folder or the path does not fit.
bool TLbSave::MediaPathFor(const TString& url, char* path) const {
    const TString relative = UrlToMediaPath(mainUrl_.CStr(), url.CStr());
    if (!IsContainedRelativePath(relative) || !mediaFolder.IsValid())
        return false;
    const int length =
        std::snprintf(path, kPathBufferSize, "%s%s", mediaFolder.CStr(), relative.CStr());
    // snprintf returns the length the whole path needs without its NUL, so a result equal to the
    // buffer size already means a cut path.
    return length >= 0 && length < kPathBufferSize;
}

void TLbSave::WriteParameters() {
    TDataScope group(*this, Word(Vocab::parameters));
    char list[LB_HOST_TEXT_BUFFER_SIZE];
    AskParameters(list);
    // GetPair walks the list from its start for each number. It cannot fail below, because the
    // list does not change after the count: "a", "1", "b", "2" and an empty name count as 2, and
    // numbers 0 and 1 are read.
    const int count = CountPairs(list, sizeof list);
    TString name;
    TString value;
    for (int number = 0; number < count; ++number) {
        GetPair(list, sizeof list, number, name, value);
        // A name that would write markup of its own is left out.
        if (IsWritableElementName(name))
            WriteElement(name, ParameterLineEnds(value));
    }
}

void TLbSave::WriteMisc() {
    TDataScope group(*this, Word(Vocab::misc2));
    char pageUrl[LB_HOST_TEXT_BUFFER_SIZE];
    AskPageUrl(pageUrl);
    WriteElement(Word(Vocab::pageurl), TString(pageUrl));
    WriteElement(Word(Vocab::candelete), TString("1"));
    WriteElement(Word(Vocab::datesaved), SaveDateText());
}
