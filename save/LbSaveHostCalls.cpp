// The calls of TLbSave into the player's services. Buffers are the module's
// own: each starts empty, and after the answer its last byte is a NUL, so a
// host that fills it to the end still leaves a text that ends inside it.
#include "save/LbSave.h"

#include <cstring>

namespace {

void PrepareBuffer(char* buffer) {
    buffer[0] = '\0';
}

void TerminateBuffer(char* buffer, int size) {
    buffer[size - 1] = '\0';
}

}  // namespace

int TLbSave::AskMovieUrlCount() {
    return host_->GetMovieUrlCount(hostContext_);
}

TString TLbSave::AskMovieUrl(int index) {
    char buffer[LB_MOVIE_URL_BUFFER_SIZE];
    PrepareBuffer(buffer);
    const bool written = host_->GetMovieUrl(hostContext_, index, buffer, sizeof buffer) != 0;
    TerminateBuffer(buffer, sizeof buffer);
    return written ? TString(buffer) : TString();
}

bool TLbSave::AskResourceUrl(int index, char* buffer) {
    PrepareBuffer(buffer);
    const bool written =
        host_->GetResourceUrl(hostContext_, index, buffer, LB_HOST_TEXT_BUFFER_SIZE) != 0;
    TerminateBuffer(buffer, LB_HOST_TEXT_BUFFER_SIZE);
    return written;
}

int TLbSave::AskResourceUrlCount() {
    return host_->GetResourceUrlCount(hostContext_);
}

bool TLbSave::AskWriteIcon(const TString& path) {
    return host_->WriteIcon(hostContext_, path.CStr()) != 0;
}

void TLbSave::AskWriteUrlToFile(const TString& url, const char* path) {
    host_->WriteUrlToFile(hostContext_, url.CStr(), path);
}

void TLbSave::AskEndUrlLists() {
    host_->EndUrlLists(hostContext_);
}

void TLbSave::AskParameters(char* buffer) {
    // Zero-filled, so that a list the host leaves without its final empty
    // name ends right after its last text (and a host that writes nothing
    // leaves the empty list).
    std::memset(buffer, 0, LB_HOST_TEXT_BUFFER_SIZE);
    host_->GetParameters(hostContext_, buffer, LB_HOST_TEXT_BUFFER_SIZE);
    TerminateBuffer(buffer, LB_HOST_TEXT_BUFFER_SIZE);
}

void TLbSave::AskPageUrl(char* buffer) {
    PrepareBuffer(buffer);
    host_->GetPageUrl(hostContext_, buffer, LB_HOST_TEXT_BUFFER_SIZE);
    TerminateBuffer(buffer, LB_HOST_TEXT_BUFFER_SIZE);
}
