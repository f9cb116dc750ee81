// TTitle2: the base of a title being written into the library. It knows the
// title folder, makes the media folder "zylmedia", owns the open
// "metadata.txt" and writes it in the tag-text format (core/TagText.h).
// Groups are not nested: the writer remembers only the last group opened.
// The file is complete once the title is destroyed.
#pragma once

#include "core/Map.h"
#include "core/String.h"
#include "core/TextFileWriter.h"

class TTitle2 {
public:
    // folder: the title folder, ending in a backslash.
    explicit TTitle2(const TString& folder);
    // Closes the file; an unclosed group stays unclosed.
    virtual ~TTitle2();

    // Makes mediaFolder (folder + "zylmedia\") with every missing parent and
    // opens folder + "metadata.txt" for writing, replacing what it held; its
    // line feeds are stored as CR LF. False when either fails; folders made
    // stay. Subclasses call this first.
    virtual bool Open();

    // Writer operations, for use after Open returned true (before that, or
    // after a failed Open, they write nothing).
    void OpenTag(const TString& name);
    void CloseTag();
    void WriteElement(const TString& name, const TString& value);
    void WriteIndent();

    // Hands what has been written to the system, so that it is in the file
    // on the disk; false when a write failed.
    bool FlushMetadata();
    // Flushes and closes metadata.txt: true when every byte written reached
    // the file and it closed. Nothing more can be written after it.
    bool CloseMetadata();
    // The bytes metadata.txt holds on the disk now; -1 when a write failed.
    long long MetadataBytesWritten() const { return metadata.BytesWritten(); }

    TString GetFolder() const;
    TString GetMediaFolder() const;
    // mediaFolder + "__ludobox_picon__.bmp", after making its folder (the
    // result of that is not checked: writing the file will tell).
    TString GetIconPath();
    // mediaFolder + "__ludobox_picon__.bmp", without making anything.
    TString IconPathInMediaFolder() const;

protected:
    int level;                 // current group depth
    TTextFileWriter metadata;  // metadata.txt; closed until Open succeeds
    TString folder;            // title folder, ending in a backslash
    TString mediaFolder;       // empty until Open
    TString currentTag;        // lower-cased name of the last group opened

private:
    TTitle2(const TTitle2&) = delete;
    TTitle2& operator=(const TTitle2&) = delete;
};

// Opens a group when made and closes it when destroyed.
class TDataScope {
public:
    TDataScope(TTitle2& title, const TString& name);
    virtual ~TDataScope();

private:
    TDataScope(const TDataScope&) = delete;
    TDataScope& operator=(const TDataScope&) = delete;

    TTitle2& title;
};

// Gathers the URLs of a title's files and writes them as the group "urls":
// the main URL first, then the others once each in byte order.
class TUrlWriter {
public:
    TUrlWriter(TTitle2& title, const TString& mainUrl);
    virtual ~TUrlWriter();

    // Adds the url unless it is the main URL (byte for byte, case counts).
    void AddUrl(const TString& url);
    void Write();

private:
    TUrlWriter(const TUrlWriter&) = delete;
    TUrlWriter& operator=(const TUrlWriter&) = delete;

    TTitle2& title;
    TString mainUrl;
    TMap urlMap;  // keys: the other URLs; values unused
};
