// The YJK colour model and the tables the SCREEN 10/12 group search works
// from: rescaled picture, weighted squares, candidate order and the colours
// of every (J, K) candidate at every luminance.
#pragma once

constexpr int kYjkCandidates = 4096;  // every (J, K) pair
constexpr int kYjkEntries = 32;       // luminances 0..31
constexpr int kYjkMaxSide = 256;      // largest width and height of a YJK picture
constexpr int kYjkSquareBias = 256;   // index of difference 0 in a weighted square row

// Per pixel: rescaled blue, green, red (0..248) and the contrast value.
extern int g_scaledImage[kYjkMaxSide][kYjkMaxSide][4];

// Candidate n, entry t: red, green, blue (0..248) of luminance t AND the mask.
extern int g_yjkTable[kYjkCandidates][kYjkEntries][3];

// J and K (-32..31) of candidate n in search order.
extern int g_yjkCandidateJ[kYjkCandidates];
extern int g_yjkCandidateK[kYjkCandidates];

// Per channel red, green, blue: d * d * (3, 4, 2) at [d + 256], d = -256..255.
extern int g_yjkSquare[3][512];

// 0..255 onto 0..248, rounded to nearest.
extern int g_yjkRescale[256];

// 30 for SCREEN 10 (even luminances only), 31 for SCREEN 12.
extern int g_nYjkLumaMask;

// Colour of (Y, J, K) in 5-bit units, each channel clamped to 0..31.
void YjkToRgb(int y, int j, int k, int& red, int& green, int& blue);

// Weighted colour error of a colour against a target, both red, green, blue on the 0..248 scale.
inline int YjkError(const int* target, const int* colour) {
    return g_yjkSquare[0][target[0] - colour[0] + kYjkSquareBias] +
           g_yjkSquare[1][target[1] - colour[1] + kYjkSquareBias] +
           g_yjkSquare[2][target[2] - colour[2] + kYjkSquareBias];
}

// Rebuilds the weighted squares, the rescale table, the candidate order and
// g_yjkTable for the given luminance mask.
void BuildYjkTables(int lumaMask);

// Fills g_scaledImage and g_carryWeight (319 - contrast) for a w x h picture in g_rgbImage.
void ScaleYjkPicture(int w, int h);
