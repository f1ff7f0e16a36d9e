// SCREEN 6 (to be built): four colours with mixes.
#include "convert/Converters.h"

CString ConvertS06(int) { return "SCREEN 6 は未対応です"; }
