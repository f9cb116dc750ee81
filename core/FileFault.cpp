#include "core/FileFault.h"

namespace {

struct LastFault {
    TFileFault fault;
    unsigned long code;
};

LastFault g_lastFault = {TFileFault::None, 0};

}  // namespace

TFileFault LastFileFault() {
    return g_lastFault.fault;
}

unsigned long LastFileFaultCode() {
    return g_lastFault.code;
}

void NoteFileFault(TFileFault fault, unsigned long systemCode) {
    g_lastFault.fault = fault;
    g_lastFault.code = systemCode;
}

const char* FileFaultWords(TFileFault fault) {
    switch (fault) {
        case TFileFault::None:
            return "no fault";
        case TFileFault::NotFound:
            return "not found";
        case TFileFault::AlreadyExists:
            return "something is there already";
        case TFileFault::Held:
            return "held by another program";
        case TFileFault::AccessDenied:
            return "access denied";
        case TFileFault::DiskFull:
            return "the disk is full";
        case TFileFault::Unreachable:
            return "the drive or folder cannot be reached";
        case TFileFault::PathTooLong:
            return "the path is too long";
        case TFileFault::Other:
            break;
    }
    return "the system refused it";
}
