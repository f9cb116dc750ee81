// Names that a file or folder of the library must not carry although every
// character of them is allowed: the DOS device names, which Windows opens as
// devices in any folder, and the name of a category's order file.
//
// Windows reads a name as a device by its base name: the text before the
// first "." (or ":"), with trailing spaces dropped, in any letter case. So
// "con", "CON.txt", "Con .gif", "nul.tar.gz", "aux." and "com1 " are all
// devices, and "con1", "icon", "com10" and " con" are not.
#pragma once

// True when the count bytes at start are a device name as Windows reads one:
// CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, or COM and LPT followed by
// one of the superscript digits 1, 2, 3 of the 8-bit code page (bytes B9,
// B2, B3).
bool IsDeviceName(const char* start, int count);

// True when the count bytes at start name the order file of a category
// folder ("metadata.txt") once Windows has dropped trailing dots and spaces,
// in any letter case.
bool IsOrderFileName(const char* start, int count);
