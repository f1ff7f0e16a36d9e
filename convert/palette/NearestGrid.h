// Exact nearest-colour search over a fixed list of colours: the colour cube is
// cut into cells, and each cell, the first time a target falls into it, gets
// the short list of the colours that can be nearest to some point of the
// cell. The list keeps the colours' order, so the first nearest colour in it
// is the first nearest of the whole list, ties included.
#pragma once

#include <cstdint>
#include <vector>

// Every pair of 16 slots at 17 ratios.
constexpr int kMaxGridColors = 136 * 17;
constexpr int kGridCellsPerSide = 16;
constexpr int kGridCells = kGridCellsPerSide * kGridCellsPerSide * kGridCellsPerSide;

// Eight list entries side by side, as the vector scan reads them; unused
// entries hold a colour far outside the cube.
struct GridChunk {
    int red[8];
    int green[8];
    int blue[8];
    int color[8];
};

struct NearestGrid {
    int shift;  // cell side 1 << shift; targets lie in 0 .. (16 << shift) - 1
    bool avx2;  // scan the lists with AVX2
    int count;  // colours
    int red[kMaxGridColors];
    int green[kMaxGridColors];
    int blue[kMaxGridColors];
    int cellStart[kGridCells];       // first chunk of the cell's list in chunks
    int cellChunks[kGridCells];      // chunks of the list, or -1 before the cell's first target
    int cellOnly[kGridCells];        // the one colour the list holds, or -1
    int nearSquare[kMaxGridColors];  // room for making a cell's list
    std::vector<GridChunk> chunks;
};

// Empties the grid for cells of side 1 << shift, its lists scanned with
// AVX2 where allowed.
void StartNearestGrid(NearestGrid& grid, int shift, bool avx2);

// Appends a colour (each channel within the grid's range); returns its number.
int AddGridColor(NearestGrid& grid, int red, int green, int blue);

// Whether every channel of the target lies within the grid's range.
inline bool InsideGrid(const NearestGrid& grid, int red, int green, int blue) {
    const unsigned limit = static_cast<unsigned>(kGridCellsPerSide) << grid.shift;
    return static_cast<unsigned>(red) < limit && static_cast<unsigned>(green) < limit &&
           static_cast<unsigned>(blue) < limit;
}

// Number of the first colour of least squared distance to the target, which
// must lie inside the grid.
int NearestGridColorScan(NearestGrid& grid, int red, int green, int blue);

// The same, at once where the target's cell can have one colour only.
inline int NearestGridColor(NearestGrid& grid, int red, int green, int blue) {
    const int s = grid.shift;
    const int only = grid.cellOnly[(red >> s) << 8 | (green >> s) << 4 | (blue >> s)];
    return only >= 0 ? only : NearestGridColorScan(grid, red, green, blue);
}

// The same answer from plain code, whatever the processor has.
int NearestGridColorPlain(NearestGrid& grid, int red, int green, int blue);
