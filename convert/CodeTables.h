// Colour-code tables of the palette search: the distance between every two
// 9-bit MSX colour codes and the weight of each code in the picture, both
// shaped by the palette creation method (A to D).
#pragma once

#include <cstdint>

constexpr int kColorCodes = 512;  // red level << 6 | green level << 3 | blue level
constexpr int kWhiteCode = 511;

extern int g_codeDistance[kColorCodes][kColorCodes];
extern int g_codeWeight[kColorCodes];

// Palette creation methods, the values of g_nPaletteMethod.
enum PaletteMethod { kMethodA = 0, kMethodB = 1, kMethodC = 2, kMethodD = 3 };

constexpr int CodeRed(int code) { return code >> 6; }
constexpr int CodeGreen(int code) { return (code >> 3) & 7; }
constexpr int CodeBlue(int code) { return code & 7; }
constexpr int MakeCode(int red, int green, int blue) { return red * 64 + green * 8 + blue; }

// Sum of absolute level differences with method D, of fourth powers otherwise.
void BuildCodeDistances(int method);

// Weight of a code the picture shows count times: the count itself with
// methods A and D, damped by a logarithm (B) or a square root (C).
int CodeWeightOfCount(int count, int method);

// Histogram of the w x h picture in g_rgbImage over colour codes (each
// channel / 32), every count then turned into its weight.
void BuildCodeWeights(int w, int h, int method);
