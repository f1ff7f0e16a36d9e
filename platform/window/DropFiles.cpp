// Questions to a drop handle.
#include "platform/window/DropFiles.h"

#include <algorithm>
#include <cstring>

UINT DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR buffer, UINT cch) {
    if (!hDrop) return 0;
    if (iFile == 0xFFFFFFFFu) return hDrop->GetCount();
    if (iFile >= hDrop->GetCount()) return 0;
    const std::string path = hDrop->GetPath(iFile);
    if (!buffer) return static_cast<UINT>(path.size());
    if (cch == 0) return 0;
    const size_t count = std::min<size_t>(path.size(), cch - 1);
    std::memcpy(buffer, path.data(), count);
    buffer[count] = '\0';
    return static_cast<UINT>(count);
}

void DragFinish(HDROP) {}
