// The title a player host serves, read from a small manifest file. Each line
// is a keyword, white space, and its arguments; empty lines and lines that
// start with "#" are skipped:
//
//   page URL                 the title's web page (GetPageUrl)
//   icon FILE                the icon bitmap (WriteIcon)
//   movie URL                a movie URL; the first one is the main URL
//   resource URL             a further resource URL
//   param NAME VALUE         a parameter; VALUE is the rest of the line, with
//                            the escapes \n (line feed), \r (carriage
//                            return), \t (tab) and \\ (backslash)
//   source PREFIX PATH       where the bytes of the URLs that start with
//                            PREFIX come from: PATH followed by the rest of
//                            the URL, its "/" turned into "\"; a PREFIX equal
//                            to the whole URL names the file PATH itself
//
// FILE and PATH are relative to the manifest's folder unless absolute.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct TitleManifest {
    std::string folder;  // the manifest's folder, ending in a backslash
    std::string pageUrl;
    std::string iconFile;
    std::vector<std::string> movieUrls;
    std::vector<std::string> resourceUrls;
    std::vector<std::pair<std::string, std::string>> parameters;
    std::vector<std::pair<std::string, std::string>> sources;  // URL prefix, local path
};

// Reads the manifest; false with a message in error when it cannot be read or
// a line is not understood.
bool ReadManifest(const std::string& path, TitleManifest& manifest, std::string& error);

// The local file that holds the URL's bytes (the longest matching source
// prefix wins); false when no source covers the URL or its rest names a
// parent folder.
bool ResolveSource(const TitleManifest& manifest, const std::string& url, std::string& file);

// The parameter list as the player hands it over: name, NUL, value, NUL, ...
// then an empty name.
std::string ParameterList(const TitleManifest& manifest);
