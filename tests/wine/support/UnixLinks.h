// Links made on the Unix side of Wine, for tests of one folder reached two
// ways: a directory symbolic link, which Wine lists as a junction (a folder
// with the reparse point attribute), and a drive letter in the prefix's
// dosdevices folder that points at a folder (a substituted drive). Each is
// made at once, with the system's own call, and removed when its object goes
// away, even when a test fails: declare it after the TempFolder it lives in.
#pragma once

#include <string>

class DirectoryLink {
public:
    // Makes the link `link` (a Windows path that does not exist yet, without
    // a closing backslash) pointing at the existing folder `target`.
    DirectoryLink(const std::string& link, const std::string& target);
    ~DirectoryLink();
    DirectoryLink(const DirectoryLink&) = delete;
    DirectoryLink& operator=(const DirectoryLink&) = delete;

    bool Made() const { return !unixLink_.empty(); }

private:
    std::string unixLink_;
};

class DriveLetter {
public:
    // Makes a free drive letter point at the existing folder `target`.
    explicit DriveLetter(const std::string& target);
    ~DriveLetter();
    DriveLetter(const DriveLetter&) = delete;
    DriveLetter& operator=(const DriveLetter&) = delete;

    bool Made() const { return !unixLink_.empty(); }
    // The drive's root, such as "S:\"; empty when it was not made.
    const std::string& Root() const { return root_; }

private:
    std::string unixLink_;
    std::string root_;
};
