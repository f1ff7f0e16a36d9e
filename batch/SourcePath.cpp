// Source path helpers. Trimming and searching are byte-wise, which is safe in
// UTF-8: no byte of a multibyte character is a blank or a '/'.
#include "batch/SourcePath.h"

CString TrimmedPath(const CString& path) {
    CString trimmed = path;
    return trimmed.TrimRight();
}

bool HasBmpExtension(const CString& path) {
    CString tail = TrimmedPath(path).Right(4);
    return tail.MakeLower() == ".bmp";
}

CString OutputBaseName(const CString& path) {
    const CString trimmed = TrimmedPath(path);
    return trimmed.Left(trimmed.GetLength() - 4);
}

CString TestBitmapName(const CString& path) {
    const CString base = OutputBaseName(path);
    const int cut = base.ReverseFind('/') + 1;
    return base.Left(cut) + "TEST_" + base.Mid(cut) + ".bmp";
}
