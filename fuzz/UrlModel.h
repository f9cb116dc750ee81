// Independent models of the address rules, written over std::string, for the
// fuzz targets to compare the library's results with.
#pragma once

#include <string>
#include <vector>

namespace model {

inline std::string CutAtLastQuestionMark(std::string text) {
    std::size_t mark = text.rfind('?');
    if (mark != std::string::npos)
        text.resize(mark);
    return text;
}

inline std::string UrlForm(const std::string& text) {
    std::string form = CutAtLastQuestionMark(text);
    for (char& c : form) {
        if (c == ':' || c == '\\')
            c = '/';
    }
    return form;
}

inline std::string UrlFolder(const std::string& url) {
    std::size_t slash = url.rfind('/');
    return slash == std::string::npos ? std::string() : url.substr(0, slash + 1);
}

// Whether Windows opens the name as a device: its base name (before the first
// "." or ":", trailing spaces dropped) is CON, PRN, AUX, NUL, or COM or LPT
// with a digit or a superscript 1, 2, 3 (code page bytes B9, B2, B3), in any
// letter case.
inline bool IsDeviceName(const std::string& name) {
    std::string base = name.substr(0, name.find_first_of(".:"));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char& c : base) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    }
    if (base == "con" || base == "prn" || base == "aux" || base == "nul")
        return true;
    if (base.size() != 4 || (base.compare(0, 3, "com") != 0 && base.compare(0, 3, "lpt") != 0))
        return false;
    const unsigned char last = static_cast<unsigned char>(base[3]);
    return (last >= '0' && last <= '9') || last == 0xB9 || last == 0xB2 || last == 0xB3;
}

// The components of a path split at every backslash (empty ones included).
inline std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts(1);
    for (char c : path) {
        if (c == '\\')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

inline std::string MediaPath(const std::string& base, const std::string& url) {
    std::string prefix = UrlFolder(UrlForm(base));
    std::string text = UrlForm(url);
    if (text.compare(0, prefix.size(), prefix) == 0)
        text.erase(0, prefix.size());
    std::string path = text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '/')
            continue;
        bool doubled = i + 1 < text.size() && text[i + 1] == '/';
        path[i] = doubled ? '_' : '\\';
    }
    std::string safe;
    const std::vector<std::string> parts = Components(path);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        safe += (i > 0 ? "\\" : "") + std::string(IsDeviceName(parts[i]) ? "_" : "") + parts[i];
    }
    return safe;
}

inline std::string RelativePath(const std::string& baseText, const std::string& urlText) {
    std::string base = CutAtLastQuestionMark(baseText);
    std::string url = CutAtLastQuestionMark(urlText);
    std::size_t cut = base.rfind('/');
    if (cut == std::string::npos)
        cut = base.rfind('\\');
    if (cut == std::string::npos)
        return std::string();
    base.resize(cut + 1);
    std::size_t shared = 0;
    while (shared < base.size() && shared < url.size() && base[shared] == url[shared])
        ++shared;
    std::string path = url.substr(shared);
    for (char& c : path) {
        if (c == '/' || c == ':')
            c = '\\';
    }
    // Each pass replaces the pairs it finds from left to right, not overlapping.
    while (path.find("\\\\") != std::string::npos) {
        std::string next;
        for (std::size_t i = 0; i < path.size(); ++i) {
            if (path[i] == '\\' && i + 1 < path.size() && path[i + 1] == '\\') {
                next += "_\\";
                ++i;
            } else {
                next += path[i];
            }
        }
        path = next;
    }
    return path;
}

}  // namespace model
