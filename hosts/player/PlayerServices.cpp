/*
 * Answers a save module's service calls from a title manifest. The session's constructor fills a
 * table with the service functions, and the session's own address travels through the module as
 * the context, from which a service gets the session and its manifest back. Text is cut to the
 * caller's buffer, files are copied from local ones, and each service prints a line about its
 * answer.
 */
#include "hosts/player/PlayerServices.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Copies the text into the module's buffer, cut to fit, NUL-terminated.
void CopyText(const std::string& text, char* buffer, int size) {
    // Without room for even the NUL the buffer is left untouched; the subtraction below relies on
    // a size of at least 1.
    if (buffer == nullptr || size <= 0)
        return;
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    // With a size of 4, "abcdef" arrives as "abc" and its NUL.
    const std::size_t length = text.size() < room ? text.size() : room;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

// Copies bytes that may hold NULs (the parameter list), cut to fit; the last
// byte of the buffer is always a NUL.
void CopyBytes(const std::string& bytes, char* buffer, int size) {
    if (buffer == nullptr || size <= 0)
        return;
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    const std::size_t length = bytes.size() < room ? bytes.size() : room;
    std::memcpy(buffer, bytes.data(), length);
    // The length is at most size - 1, so at least one byte is cleared, and a short list is
    // followed by NULs up to the buffer's end.
    std::memset(buffer + length, 0, static_cast<std::size_t>(size) - length);
}

// Declared apart from its definition to carry the attribute, which lets the compiler check the
// arguments against the format.
void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::fputs("  player: ", stdout);
    std::vprintf(format, arguments);
    std::fputc('\n', stdout);
    // Flushed at once, so that the line is not lost if the module then brings the process down.
    std::fflush(stdout);
    va_end(arguments);
}

int LUDOBOX_STDCALL GetPageUrl(LbHostContext context, char* buffer, int size) {
    const std::string& page = PlayerSession::From(context).Manifest().pageUrl;
    CopyText(page, buffer, size);
    // Prints the whole URL, even when the buffer took only its start.
    Say("GetPageUrl -> %s", page.c_str());
    return 1;
}

int LUDOBOX_STDCALL GetParameters(LbHostContext context, char* buffer, int size) {
    const TitleManifest& manifest = PlayerSession::From(context).Manifest();
    CopyBytes(ParameterList(manifest), buffer, size);
    Say("GetParameters -> %u pairs", static_cast<unsigned>(manifest.parameters.size()));
    return 1;
}

int LUDOBOX_STDCALL WriteIcon(LbHostContext context, const char* path) {
    const std::string& icon = PlayerSession::From(context).Manifest().iconFile;
    // FALSE lets the copy replace a file already at the path. A manifest without an icon is
    // refused before any copy is tried.
    const bool written = !icon.empty() && CopyFileA(icon.c_str(), path, FALSE) != 0;
    Say("WriteIcon %s -> %s", path, written ? "written" : "refused");
    return written ? 1 : 0;
}

int LUDOBOX_STDCALL WriteUrlToFile(LbHostContext context, const char* url, const char* path) {
    PlayerSession& session = PlayerSession::From(context);
    std::string source;
    if (!ResolveSource(session.Manifest(), url, source)) {
        Say("WriteUrlToFile %s: no local source", url);
        return 0;
    }
    // TRUE makes the copy fail when the path already exists, so the earlier file is kept and the
    // module gets 0.
    if (CopyFileA(source.c_str(), path, TRUE) == 0) {
        Say("WriteUrlToFile %s: cannot copy %s", url, source.c_str());
        return 0;
    }
    // Reached only after a successful copy; the icon is not counted.
    session.CountFileWritten();
    Say("WriteUrlToFile %s -> %s", url, path);
    return 1;
}

int LUDOBOX_STDCALL GetResourceUrlCount(LbHostContext context) {
    const std::size_t count = PlayerSession::From(context).Manifest().resourceUrls.size();
    Say("GetResourceUrlCount -> %u", static_cast<unsigned>(count));
    return static_cast<int>(count);
}

int AnswerUrl(const std::vector<std::string>& urls, const char* service, int index, char* buffer,
              int size) {
    // With two URLs the valid indexes are 0 and 1; index 2 answers 0 and leaves the buffer as it
    // was.
    if (index < 0 || static_cast<std::size_t>(index) >= urls.size()) {
        Say("%s(%d) -> none", service, static_cast<int>(index));
        return 0;
    }
    CopyText(urls[static_cast<std::size_t>(index)], buffer, size);
    Say("%s(%d) -> %s", service, static_cast<int>(index), buffer);
    return 1;
}

int LUDOBOX_STDCALL GetResourceUrl(LbHostContext context, int index, char* buffer, int size) {
    const TitleManifest& manifest = PlayerSession::From(context).Manifest();
    return AnswerUrl(manifest.resourceUrls, "GetResourceUrl", index, buffer, size);
}

// Changes no state: the lists are read by index, so they can still be asked for afterwards.
int LUDOBOX_STDCALL EndUrlLists(LbHostContext /*context*/) {
    Say("EndUrlLists");
    return 1;
}

int LUDOBOX_STDCALL GetMovieUrlCount(LbHostContext context) {
    const std::size_t count = PlayerSession::From(context).Manifest().movieUrls.size();
    Say("GetMovieUrlCount -> %u", static_cast<unsigned>(count));
    return static_cast<int>(count);
}

int LUDOBOX_STDCALL GetMovieUrl(LbHostContext context, int index, char* buffer, int size) {
    const TitleManifest& manifest = PlayerSession::From(context).Manifest();
    return AnswerUrl(manifest.movieUrls, "GetMovieUrl", index, buffer, size);
}

}  // namespace

PlayerSession::PlayerSession(const TitleManifest& manifest) : manifest_(manifest), services_() {
    // Assigned by member name, so the order here need not follow the table's layout.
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

LbHostContext PlayerSession::Context() const {
    // The context is the session's address, so the session must neither move nor end while the
    // module can still call a service.
    return reinterpret_cast<LbHostContext>(this);
}

// Reverses Context(): the value must come from there unchanged, as it is turned back into a
// session without a check.
PlayerSession& PlayerSession::From(LbHostContext context) {
    return *reinterpret_cast<PlayerSession*>(context);
}
