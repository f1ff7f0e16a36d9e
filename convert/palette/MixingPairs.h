// Which two palette colours may be mixed: the pair span limit (how far apart,
// per channel, two mixed colours may lie) and the mixing pair table (which
// pairs may be mixed at uneven ratios rather than only near half and half).
#pragma once

#include "convert/palette/DisplayPalette.h"

// trunc(362.03867136 / sqrt(n)): 255 for 2 colours, down to 90 for 16.
int PairSpanLimit(int n);

// Whether display slots a and b lie within the span limit in every channel.
bool PairWithinSpan(const DisplayPalette display, int a, int b, int spanLimit);

// [a][b] = 1: slots a and b may be mixed at any ratio; 0: near half and half
// only. A pair is cleared when its colour difference reaches further than
// that of some pair (m, v) of the first n slots in all three channels (in the
// direction of (m, v)'s difference), so that wide pairs are not mixed at
// ratios that two nearer colours show better; (m, v) itself is then set.
void BuildMixingPairs(const DisplayPalette display, int n, int pairs[16][16]);
