// TempFolder: a fresh, real folder for one test, under the system's temporary
// folder. It is removed with everything in it (read-only and hidden entries
// included) when the object goes away. Helpers work on paths relative to it and
// use the platform directly, never the code under test.
#pragma once

#include <string>

class TempFolder {
public:
    TempFolder();
    // A fresh folder in `base` (a folder path ending in a backslash), such as
    // the root of another drive.
    explicit TempFolder(const std::string& base);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, ending in a backslash; empty when it could not be made.
    const std::string& Path() const { return path_; }
    // Path() followed by the relative path.
    std::string PathOf(const std::string& relative) const;

    // Makes the folder with any missing parents.
    void MakeSubfolder(const std::string& relative) const;
    // Writes exactly these bytes (binary mode), making missing parent folders.
    void WriteBytes(const std::string& relative, const std::string& bytes) const;
    // The file's bytes, or an empty text when it cannot be read.
    std::string ReadBytes(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    bool IsFolder(const std::string& relative) const;
    // Sets or clears the hidden or read-only attribute.
    void SetHidden(const std::string& relative, bool hidden) const;
    void SetReadOnly(const std::string& relative, bool readOnly) const;

private:
    std::string path_;
};
