/*
 * Parses a title manifest line by line into a TitleManifest, then answers from it which local file
 * stands for a URL and how the parameters look as one run of bytes. The manifest's folder is set
 * before the first line is parsed, because relative paths are joined to it as their lines are
 * read. A line that fails stops the reading, with the earlier lines already stored.
 */
#include "hosts/player/Manifest.h"

#include <fstream>
#include <sstream>

namespace {

// A colon in second place is enough, so "C:x" counts as absolute just like "C:\x"; an empty path
// is relative.
bool IsAbsolute(const std::string& path) {
    return (path.size() >= 2 && path[1] == ':') ||
           (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

// The separator is kept so that a file name can be appended directly; a bare file name gives an
// empty folder.
std::string FolderOf(const std::string& path) {
    const std::string::size_type cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string Resolve(const TitleManifest& manifest, const std::string& path) {
    return IsAbsolute(path) ? path : manifest.folder + path;
}

std::string Unescape(const std::string& text) {
    std::string result;
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and stays as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            result += text[i];
            continue;
        }
        // Stepping past the escaped character keeps the second backslash of a pair from starting
        // another escape: \\n gives a backslash and the letter n.
        const char next = text[++i];
        if (next == 'n') {
            result += '\n';
        } else if (next == 'r') {
            result += '\r';
        } else if (next == 't') {
            result += '\t';
        } else {
            result += next;
        }
    }
    return result;
}

std::string NextWord(std::istringstream& line) {
    std::string word;
    line >> word;
    return word;
}

// The rest of the line after the white space that follows the last word read.
std::string RestOfLine(std::istringstream& line) {
    std::string rest;
    std::getline(line >> std::ws, rest);
    return rest;
}

// The file is read in binary mode, so a line that ends in CR LF still carries its CR.
std::string WithoutCarriageReturn(std::string line) {
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

bool ReadLine(const std::string& text, TitleManifest& manifest) {
    std::istringstream line(text);
    const std::string keyword = NextWord(line);
    if (keyword.empty() || keyword[0] == '#')
        return true;
    // Handled ahead of the shared argument check, because the value may be empty and may hold
    // blanks.
    if (keyword == "param") {
        const std::string name = NextWord(line);
        manifest.parameters.emplace_back(name, Unescape(RestOfLine(line)));
        return !name.empty();
    }
    const std::string first = NextWord(line);
    if (first.empty())
        return false;
    if (keyword == "page") {
        manifest.pageUrl = first;
    } else if (keyword == "icon") {
        manifest.iconFile = Resolve(manifest, first);
    } else if (keyword == "movie") {
        manifest.movieUrls.push_back(first);
    } else if (keyword == "resource") {
        manifest.resourceUrls.push_back(first);
    } else if (keyword == "source") {
        const std::string path = NextWord(line);
        if (path.empty())
            return false;
        manifest.sources.emplace_back(first, Resolve(manifest, path));
    } else {
        return false;
    }
    return true;
}

// Compares whole components, split at either slash: "a/../b" matches, "a..b" does not.
bool NamesParentFolder(const std::string& rest) {
    std::string::size_type start = 0;
    while (start <= rest.size()) {
        std::string::size_type end = rest.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = rest.size();
        if (rest.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool ReadManifest(const std::string& path, TitleManifest& manifest, std::string& error) {
    std::ifstream file(path.c_str(), std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    manifest = TitleManifest();
    manifest.folder = FolderOf(path);
    std::string text;
    for (int number = 1; std::getline(file, text); ++number) {
        if (!ReadLine(WithoutCarriageReturn(text), manifest)) {
            error = path + ":" + std::to_string(number) + ": not understood: " + text;
            return false;
        }
    }
    return true;
}

bool ResolveSource(const TitleManifest& manifest, const std::string& url, std::string& file) {
    const std::pair<std::string, std::string>* best = nullptr;
    for (const auto& source : manifest.sources) {
        if (url.compare(0, source.first.size(), source.first) != 0)
            continue;
        // Strictly longer, so of two equal prefixes the one listed first wins.
        if (best == nullptr || source.first.size() > best->first.size())
            best = &source;
    }
    if (best == nullptr)
        return false;
    std::string rest = url.substr(best->first.size());
    // Only the part taken from the URL is checked; the manifest's own path may hold "..".
    if (NamesParentFolder(rest))
        return false;
    for (char& c : rest) {
        if (c == '/')
            c = '\\';
    }
    // No separator is added: prefix "x/" with path "d\" turns "x/a/b" into "d\a\b".
    file = best->second + rest;
    return true;
}

std::string ParameterList(const TitleManifest& manifest) {
    std::string list;
    for (const auto& parameter : manifest.parameters) {
        list += parameter.first;
        list += '\0';
        list += parameter.second;
        list += '\0';
    }
    // The empty name that ends the list: the pair a, 1 gives a NUL 1 NUL NUL, and no parameters
    // give a single NUL.
    list += '\0';
    return list;
}
