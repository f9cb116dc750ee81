// The nine services that a player offers LbSave.dll during a save, serving
// the title of a manifest. Each service prints a line about its call.
#pragma once

#include <string>

#include "hosts/player/Manifest.h"
#include "ludobox/LbSave.h"

class PlayerSession {
public:
    explicit PlayerSession(const TitleManifest& manifest);

    // The table to hand to the save entry, and the context that leads back here.
    const SaveHostFuncs* Services() const { return &services_; }
    LbHostContext Context() const;

    // Recovers the session from the context of a service call.
    static PlayerSession& From(LbHostContext context);

    const TitleManifest& Manifest() const { return manifest_; }
    int FilesWritten() const { return filesWritten_; }
    void CountFileWritten() { ++filesWritten_; }

private:
    TitleManifest manifest_;
    SaveHostFuncs services_;
    int filesWritten_ = 0;
};
