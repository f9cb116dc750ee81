/*
 * Collects text in a fixed buffer and writes it to the attached stream when the buffer fills, on
 * Flush or on Close. A failed write is remembered until the next Attach, so later calls keep
 * reporting it.
 */
#include "core/TextFileWriter.h"

#include "core/PumpPoint.h"

TTextFileWriter::~TTextFileWriter() {
    Close();
}

// The stream must be fresh, as setvbuf has to come before any other operation on it. A null stream
// still closes the previous file.
bool TTextFileWriter::Attach(std::FILE* stream) {
    Close();
    if (stream == nullptr)
        return false;
    // Each flush becomes one write of the system's, with no second buffer.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    file_ = stream;
    used_ = 0;
    written_ = 0;
    failed_ = false;
    return true;
}

void TTextFileWriter::Put(const char* text) {
    if (file_ == nullptr || text == nullptr)
        return;
    for (; *text != '\0'; ++text) {
        // Room for a CR LF pair whatever the byte is.
        if (used_ + 2 > kBufferSize)
            Flush();
        if (*text == '\n')
            buffer_[used_++] = '\r';
        buffer_[used_++] = *text;
    }
}

bool TTextFileWriter::Flush() {
    if (file_ == nullptr)
        return false;
    if (used_ > 0) {
        const size_t length = static_cast<size_t>(used_);
        PassPumpPoint();
        if (std::fwrite(buffer_, 1, length, file_) == length && !failed_)
            written_ += used_;
        else
            failed_ = true;
        // The buffer is emptied even after a failure, so Put always finds room; the lost bytes are
        // not retried.
        used_ = 0;
    }
    return !failed_;
}

bool TTextFileWriter::Close() {
    if (file_ == nullptr)
        return false;
    // The stream is closed even when the flush failed, and a second Close returns false.
    const bool flushed = Flush();
    PassPumpPoint();
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return flushed && closed;
}
