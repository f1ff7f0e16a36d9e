// SCREEN 10 and 12 (to be built): YJK group search.
#include "convert/Converters.h"

CString ConvertS10S12(int) { return "SCREEN 10/12 は未対応です"; }
