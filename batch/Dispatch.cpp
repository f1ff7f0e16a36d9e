// Dispatch by g_nScreen.
#include "batch/Dispatch.h"

#include "batch/Options.h"
#include "convert/Converters.h"

CString ConvertFile(int nFile) {
    switch (g_nScreen) {
        case 5: return ConvertS05(nFile);
        case 6: return ConvertS06(nFile);
        case 7: return ConvertS07(nFile);
        case 8: return ConvertS08(nFile);
        case 10:
        case 12: return ConvertS10S12(nFile);
        default: return CString();
    }
}
