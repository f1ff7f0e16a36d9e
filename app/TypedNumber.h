// The number at the start of a typed text, read the way the colour count box reads it.
#pragma once

// Skips leading blanks, takes an optional sign and the decimal digits after
// it, and ignores the rest; 0 when there are no such digits. Values beyond
// the int range stay at its ends.
int ParseLeadingInteger(const char* text);
