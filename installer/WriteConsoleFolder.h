// The console folder record of the player family: "Software\Tessarine\Vantor"
// \ "location" \ "Console".
#pragma once

// Records the folder as the console folder when the key "Console" exists
// below "location" (neither key is created), after deleting the key
// "ludoboxcontent" below "location" with everything beneath it.
void WriteConsoleFolder(const char* folder);
