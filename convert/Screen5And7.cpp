// SCREEN 5 and SCREEN 7: up to 16 palette colours, 256 x 212 and up to
// 512 x 424 (interlaced over two pages) pixels.
#include "batch/Options.h"
#include "convert/Converters.h"
#include "convert/SixteenColorPipeline.h"

CString ConvertS05(int nFile) {
    // SCREEN 5 has no interlaced form here: every stage takes its interlaced
    // branch (4-row tiles, one plane row a line) whatever the option says,
    // and the option itself is left alone.
    const SixteenColorRun run = {LimitsForScreen5(), g_nColors, true, false, true};
    return RunSixteenColorPipeline(nFile, run);
}

CString ConvertS07(int nFile) {
    const bool interlace = g_bInterlace == 1;
    const SixteenColorRun run = {LimitsForScreen6And7(interlace), g_nColors, interlace, false, false};
    return RunSixteenColorPipeline(nFile, run);
}
