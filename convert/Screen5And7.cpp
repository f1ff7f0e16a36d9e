// SCREEN 5 and SCREEN 7 (to be built): sixteen-colour palette pipeline.
#include "convert/Converters.h"

CString ConvertS05(int) { return "SCREEN 5 は未対応です"; }
CString ConvertS07(int) { return "SCREEN 7 は未対応です"; }
