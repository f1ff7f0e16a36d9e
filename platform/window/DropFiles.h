// The drop handle: the files of one drop onto a window, asked for by number.
// Whoever delivers the drop message owns the drop object; it lives until the
// message has been handled.
#pragma once

#include <string>
#include <vector>

#include "platform/window/WinTypes.h"

class CDropFiles {
   public:
    virtual ~CDropFiles() = default;
    virtual UINT GetCount() const = 0;
    // Full path of item i, in the file system's encoding (UTF-8).
    virtual std::string GetPath(UINT index) const = 0;
};

// The drop of a list of paths, as a window receives it.
class CDropFileList : public CDropFiles {
   public:
    explicit CDropFileList(std::vector<std::string> paths) : m_paths(std::move(paths)) {}
    UINT GetCount() const override { return static_cast<UINT>(m_paths.size()); }
    std::string GetPath(UINT index) const override { return index < m_paths.size() ? m_paths[index] : std::string(); }

   private:
    std::vector<std::string> m_paths;
};

// iFile 0xFFFFFFFF: the number of items. buffer null: the length of item
// iFile's path without its terminator. Otherwise copies at most cch - 1 bytes
// of the path and a terminator; returns the bytes copied. 0 for a missing item.
UINT DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR buffer, UINT cch);
// Ends the handling of a drop; the drop object stays its deliverer's.
void DragFinish(HDROP hDrop);
