#include "hosts/player/PlayerServices.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Copies the text into the module's buffer, cut to fit, NUL-terminated.
void CopyText(const std::string& text, char* buffer, std::int32_t size) {
    if (buffer == nullptr || size <= 0)
        return;
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    const std::size_t length = text.size() < room ? text.size() : room;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

// Copies bytes that may hold NULs (the parameter list), cut to fit; the last
// byte of the buffer is always a NUL.
void CopyBytes(const std::string& bytes, char* buffer, std::int32_t size) {
    if (buffer == nullptr || size <= 0)
        return;
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    const std::size_t length = bytes.size() < room ? bytes.size() : room;
    std::memcpy(buffer, bytes.data(), length);
    std::memset(buffer + length, 0, static_cast<std::size_t>(size) - length);
}

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::fputs("  player: ", stdout);
    std::vprintf(format, arguments);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    va_end(arguments);
}

std::int32_t LB_STDCALL GetPageUrl(HostContext context, char* buffer, std::int32_t size) {
    const std::string& page = PlayerSession::From(context).Manifest().pageUrl;
    CopyText(page, buffer, size);
    Say("GetPageUrl -> %s", page.c_str());
    return 1;
}

std::int32_t LB_STDCALL GetParameters(HostContext context, char* buffer, std::int32_t size) {
    const TitleManifest& manifest = PlayerSession::From(context).Manifest();
    CopyBytes(ParameterList(manifest), buffer, size);
    Say("GetParameters -> %u pairs", static_cast<unsigned>(manifest.parameters.size()));
    return 1;
}

std::int32_t LB_STDCALL WriteIcon(HostContext context, const char* path) {
    const std::string& icon = PlayerSession::From(context).Manifest().iconFile;
    const bool written = !icon.empty() && CopyFileA(icon.c_str(), path, FALSE) != 0;
    Say("WriteIcon %s -> %s", path, written ? "written" : "refused");
    return written ? 1 : 0;
}

std::int32_t LB_STDCALL WriteUrlToFile(HostContext context, const char* url, const char* path) {
    PlayerSession& session = PlayerSession::From(context);
    std::string source;
    if (!ResolveSource(session.Manifest(), url, source)) {
        Say("WriteUrlToFile %s: no local source", url);
        return 0;
    }
    if (CopyFileA(source.c_str(), path, TRUE) == 0) {
        Say("WriteUrlToFile %s: cannot copy %s", url, source.c_str());
        return 0;
    }
    session.CountFileWritten();
    Say("WriteUrlToFile %s -> %s", url, path);
    return 1;
}

std::int32_t LB_STDCALL GetResourceUrlCount(HostContext context) {
    const std::size_t count = PlayerSession::From(context).Manifest().resourceUrls.size();
    Say("GetResourceUrlCount -> %u", static_cast<unsigned>(count));
    return static_cast<std::int32_t>(count);
}

std::int32_t AnswerUrl(const std::vector<std::string>& urls, const char* service,
                       std::int32_t index, char* buffer, std::int32_t size) {
    if (index < 0 || static_cast<std::size_t>(index) >= urls.size()) {
        Say("%s(%d) -> none", service, static_cast<int>(index));
        return 0;
    }
    CopyText(urls[static_cast<std::size_t>(index)], buffer, size);
    Say("%s(%d) -> %s", service, static_cast<int>(index), buffer);
    return 1;
}

std::int32_t LB_STDCALL GetResourceUrl(HostContext context, std::int32_t index, char* buffer,
                                       std::int32_t size) {
    const TitleManifest& manifest = PlayerSession::From(context).Manifest();
    return AnswerUrl(manifest.resourceUrls, "GetResourceUrl", index, buffer, size);
}

std::int32_t LB_STDCALL EndUrlLists(HostContext /*context*/) {
    Say("EndUrlLists");
    return 1;
}

std::int32_t LB_STDCALL GetMovieUrlCount(HostContext context) {
    const std::size_t count = PlayerSession::From(context).Manifest().movieUrls.size();
    Say("GetMovieUrlCount -> %u", static_cast<unsigned>(count));
    return static_cast<std::int32_t>(count);
}

std::int32_t LB_STDCALL GetMovieUrl(HostContext context, std::int32_t index, char* buffer,
                                    std::int32_t size) {
    const TitleManifest& manifest = PlayerSession::From(context).Manifest();
    return AnswerUrl(manifest.movieUrls, "GetMovieUrl", index, buffer, size);
}

}  // namespace

PlayerSession::PlayerSession(const TitleManifest& manifest) : manifest_(manifest), services_() {
    services_.GetPageUrl = GetPageUrl;
    services_.GetParameters = GetParameters;
    services_.WriteIcon = WriteIcon;
    services_.WriteUrlToFile = WriteUrlToFile;
    services_.GetResourceUrlCount = GetResourceUrlCount;
    services_.GetResourceUrl = GetResourceUrl;
    services_.EndUrlLists = EndUrlLists;
    services_.GetMovieUrlCount = GetMovieUrlCount;
    services_.GetMovieUrl = GetMovieUrl;
}

HostContext PlayerSession::Context() const {
    return reinterpret_cast<HostContext>(this);
}

PlayerSession& PlayerSession::From(HostContext context) {
    return *reinterpret_cast<PlayerSession*>(context);
}
