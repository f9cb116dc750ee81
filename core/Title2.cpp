/*
 * Writes a title's metadata file and gathers the URLs that go into it. Open prepares the paths and
 * attaches the file; the tag and element calls then write lines indented by the current level.
 * TDataScope pairs OpenTag with CloseTag, and TUrlWriter relies on it to wrap its list. Word
 * supplies the fixed names, so the vocabulary must be started first.
 */
#include "core/Title2.h"

#include "core/Files.h"
#include "core/TagText.h"
#include "core/Vocabulary.h"

TTitle2::TTitle2(const TString& folder) : level(0), folder(folder) {}

TTitle2::~TTitle2() {}

bool TTitle2::Open() {
    metadata.Close();
    if (!folder.IsValid())
        return false;
    mediaFolder = folder + Word(Vocab::zylmedia) + '\\';
    // A failed allocation in either append leaves mediaFolder invalid, so one test covers the
    // whole expression.
    if (!mediaFolder.IsValid() || !MakePath(mediaFolder.CStr()))
        return false;
    TString metadataPath = folder + Word(Vocab::metadata_txt);
    if (!metadataPath.IsValid())
        return false;
    return metadata.Attach(OpenNewForAppend(metadataPath.CStr()));
}

void TTitle2::OpenTag(const TString& name) {
    // The indent is written before the level rises, and CloseTag lowers the level before
    // indenting, so both tags line up and the elements between them stand four spaces deeper.
    WriteIndent();
    ++level;
    currentTag = TagName(name);
    WriteGroupOpening(metadata, currentTag);
}

void TTitle2::CloseTag() {
    --level;
    WriteIndent();
    WriteGroupClosing(metadata, currentTag);
    currentTag.Clear();
}

void TTitle2::WriteElement(const TString& name, const TString& value) {
    // A text that could not be made is no element: metadata.txt never names
    // "Invalid String" as an address, a parameter or a date.
    if (!name.IsValid() || !value.IsValid())
        return;
    WriteIndent();
    WriteElementLine(metadata, name, value);
}

void TTitle2::WriteIndent() {
    WriteTagIndent(metadata, level);
}

bool TTitle2::FlushMetadata() {
    return metadata.Flush();
}

bool TTitle2::CloseMetadata() {
    return metadata.Close();
}

TString TTitle2::GetFolder() const {
    return folder;
}

TString TTitle2::GetMediaFolder() const {
    return mediaFolder;
}

TString TTitle2::GetIconPath() {
    TString iconPath = IconPathInMediaFolder();
    MakeParentFolders(iconPath.CStr());
    return iconPath;
}

TString TTitle2::IconPathInMediaFolder() const {
    return mediaFolder + Word(Vocab::ludobox_picon_bmp);
}

// The title is held by reference and must outlive the scope.
TDataScope::TDataScope(TTitle2& title, const TString& name) : title(title) {
    title.OpenTag(name);
}

TDataScope::~TDataScope() {
    title.CloseTag();
}

TUrlWriter::TUrlWriter(TTitle2& title, const TString& mainUrl)
    : title(title), mainUrl(mainUrl), urlMap(nullptr) {}

TUrlWriter::~TUrlWriter() {}

void TUrlWriter::AddUrl(const TString& url) {
    // The main URL is left out because Write puts it first by itself.
    if (!url.IsValid() || url == mainUrl)
        return;
    urlMap.Set(url.CStr(), nullptr);
}

void TUrlWriter::Write() {
    // The group is closed when scope is destroyed at the end of the function, after the last URL.
    TDataScope scope(title, Word(Vocab::urls));
    title.WriteElement(Word(Vocab::url2), mainUrl);
    urlMap.First();
    TString url;
    void* unused = nullptr;
    while (urlMap.Next(url, unused))
        title.WriteElement(Word(Vocab::url2), url);
}
