// Why one title of the earlier catalogue could not be carried over: the file
// or folder at which its migration failed, and the cause in words. The title
// then stays in the earlier catalogue, whole, for a later run.
#pragma once

#include "core/FileFault.h"
#include "core/String.h"

struct TTitleFailure {
    TString path;   // the file or folder it failed at; may be empty
    TString cause;  // in words, such as "could not be moved: held by another program"
    // The file layer's fault behind it (core/FileFault.h), None when the
    // layer met none: a disk that is full stops the whole run.
    TFileFault fault = TFileFault::None;

    bool Failed() const { return failed; }
    // The first failure of a title is the one kept. With a fault, its words
    // follow the cause.
    void Fail(const TString& failedPath, const char* why,
              TFileFault layerFault = TFileFault::None) {
        if (failed)
            return;
        failed = true;
        path = failedPath;
        cause = why;
        fault = layerFault;
        if (layerFault != TFileFault::None)
            cause += TString(": ") + FileFaultWords(layerFault);
    }

private:
    bool failed = false;
};
