// SCREEN 6: up to 4 palette colours, 512 pixels a line, 212 lines or 424
// interlaced; the palette is chosen with the mixes of its colours in view.
#include "batch/Options.h"
#include "convert/Converters.h"
#include "convert/SixteenColorPipeline.h"

CString ConvertS06(int nFile) {
    const bool interlace = g_bInterlace == 1;
    const SixteenColorRun run = {LimitsForScreen6And7(interlace), g_nColors6, interlace, true, false};
    return RunSixteenColorPipeline(nFile, run);
}
