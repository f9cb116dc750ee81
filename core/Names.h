// Names and web addresses: the rules that turn a title's display name into a
// folder name and the web address of one of its files into the relative path
// at which the file is kept. Plain functions on texts; none reports an error.
#pragma once

class TString;

// Names.

// The name with each of $ % \ / : * ? " < > | replaced by "_"; then, when it
// is a device name (core/ReservedNames.h), with "_" before it.
TString SafeFileName(const TString& name);

// The name as a folder name that Windows keeps exactly as made: SafeFileName,
// trimmed of leading and trailing tab, line feed, carriage return and space,
// each byte from 1 to 31 as "_", at most its first 28 characters, then
// without trailing blanks and dots (Windows drops them from a component in
// some places and keeps them in others, so two titles would share one folder
// and an order file would name a folder that is not there). A name left
// empty, which includes one made only of dots and spaces, becomes "_". A
// device name (core/ReservedNames.h) gets "_" before it and is cut and
// trimmed again. A name that Windows would take for a category's order file
// ("metadata.txt" in any letter case) becomes "metadata.txt #2", the name a
// second title of that name would be filed under.
TString SafeFolderName(const TString& name);

const int kFolderNameLimit = 28;

// A folder name as the file system compares names: lower case, without the
// trailing dots and spaces that Windows drops from a name.
TString FolderNameKey(const TString& folderName);

// The name, or the name followed by " #" and a number from 2 to 98, that
// nothing in the folder carries yet; " #99" when all of those exist, without
// a test. Candidate paths are built in kPathBufferSize bytes: when the folder
// path or a candidate does not fit, the " #99" name is the answer too (a path
// that long cannot be made anyway). Needs the file-system layer (core/Files.h).
TString UniqueName(const char* folder, const char* name);

// Web addresses. A null text reads as the empty text. The two path rules
// keep every byte they are given apart from the separators, so a path can
// name ".." or a drive: check it with IsContainedRelativePath
// (core/PathCheck.h) before a file is written or looked for there.

// The text cut at its last "?", then with every ":" and "\" turned into "/".
TString ToUrlForm(const char* text);

// The url up to and including its last "/"; the empty text when there is none.
TString UrlFolder(const TString& url);

// Where a title's file is kept, relative to the title's media folder: the
// url (in url form) with the folder of the base url (in url form) dropped
// from its front when it starts with it; then each "/" becomes "_" when a "/"
// follows it, else a backslash; then each component that is a device name
// (core/ReservedNames.h) gets "_" before it.
TString UrlToMediaPath(const char* baseUrl, const char* url);

// Where the earlier version of the library kept the same file: both texts cut
// at their last "?"; the base cut after its last "/" (else its last "\"; the
// empty text when it holds neither); the url without the characters it shares
// with that base from the start; every "/" and ":" of the rest turned into a
// backslash; then every doubled backslash replaced by "_\" until none is left.
TString UrlToRelativePath(const char* baseUrl, const char* url);
