// The start of the library's save application, "SaveApp" + ".exe" in the
// library folder, with the command line "go" and no wait. When it cannot be
// started the user sees the error box with the text for
// "remotesavenotenoughmemorytext".
#pragma once

// True when the save application was found and started; otherwise shows the
// error box and returns false once it is closed.
bool LaunchSaveApp();

// Sets path (kPathBufferSize bytes) to library folder + "SaveApp.exe" and
// returns whether a file or folder exists there. False, with the empty path,
// when the path does not fit.
bool FindSaveApp(char* path);

// Starts the program at path with the single argument "go", without waiting
// for it and without keeping anything of it. False when it could not start.
bool SpawnSaveApp(const char* path);
