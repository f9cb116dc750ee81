// The decimal text of a 64-bit count ("5368709120"), as the files the system
// writes hold it: made here rather than by the C run-time's printf, whose
// "%lld" the run-time of Windows XP does not know.
#pragma once

// Room for the 19 digits of the largest count, a minus sign and the NUL.
const int kDecimalTextSize = 21;

void FormatDecimal(long long value, char (&text)[kDecimalTextSize]);
