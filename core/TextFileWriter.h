// A text file written as a text-mode stream stores it (each line feed as
// CR LF), gathered in memory and handed to the system in one write each time
// it is flushed: a file written line by line costs the system one write, not
// one a line.
#pragma once
#include <cstdio>

#include "core/TagText.h"

class TTextFileWriter : public TTextSink {
public:
    TTextFileWriter() = default;
    // Closes the file, flushing what is gathered.
    ~TTextFileWriter();

    // Takes over a stream opened to write bytes as they are (binary mode),
    // which it closes; false for none.
    bool Attach(std::FILE* stream);
    bool IsOpen() const { return file_ != nullptr; }

    // Gathers the text, each line feed as CR LF; nothing when no file is open.
    void Put(const char* text) override;
    // Hands what is gathered to the system; false when a write has failed.
    bool Flush();
    // Flushes and closes the file; false when a write or the closing failed.
    bool Close();
    // The bytes handed to the system so far, which the file holds; -1 once
    // a write failed, when that is unknown.
    long long BytesWritten() const { return failed_ ? -1 : written_; }

private:
    TTextFileWriter(const TTextFileWriter&) = delete;
    TTextFileWriter& operator=(const TTextFileWriter&) = delete;

    static const int kBufferSize = 8192;

    std::FILE* file_ = nullptr;
    char buffer_[kBufferSize];
    int used_ = 0;
    long long written_ = 0;
    bool failed_ = false;
};
