// Colour-code tables of the palette search: the distance between every two
// 9-bit MSX colour codes and the weight of each code in the picture, both
// shaped by the palette creation method (A to D).
#pragma once

#include <array>
#include <cstdint>

#include "core/ConvertOptions.h"
#include "core/Picture.h"

constexpr int kColorCodes = 512;  // red level << 6 | green level << 3 | blue level
constexpr int kWhiteCode = 511;

constexpr int CodeRed(int code) { return code >> 6; }
constexpr int CodeGreen(int code) { return (code >> 3) & 7; }
constexpr int CodeBlue(int code) { return code & 7; }
constexpr int MakeCode(int red, int green, int blue) { return red * 64 + green * 8 + blue; }

using CodeDistanceTable = std::array<std::array<int, kColorCodes>, kColorCodes>;
using CodeWeights = std::array<int, kColorCodes>;

// Distance of two codes: the sum of absolute level differences with method
// D, of their fourth powers otherwise.
inline int CodeDistance(PaletteMethod method, int a, int b) {
    int sum = 0;
    for (int d : {CodeRed(a) - CodeRed(b), CodeGreen(a) - CodeGreen(b), CodeBlue(a) - CodeBlue(b)}) {
        sum += method == PaletteMethod::D ? (d < 0 ? -d : d) : d * d * d * d;
    }
    return sum;
}

// The distance between every two codes, built once on first use and shared
// by every conversion (the plain searches read it).
const CodeDistanceTable& CodeDistances(PaletteMethod method);

// Weight of a code the picture shows count times: the count itself with
// methods A and D, damped by a logarithm (B) or a square root (C).
int CodeWeightOfCount(int count, PaletteMethod method);

// Histogram of the picture over colour codes (each channel / 32), every
// count then turned into its weight.
CodeWeights BuildCodeWeights(const Picture& picture, PaletteMethod method);

// What a palette search judges a palette by.
struct CodeTables {
    PaletteMethod method;
    CodeWeights weight;
    const CodeDistanceTable& Distances() const { return CodeDistances(method); }
};
