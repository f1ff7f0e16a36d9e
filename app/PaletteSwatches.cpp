// Swatches through a device context on the strip: a solid rectangle per slot
// and its levels in black or white, whichever stands out on it.
#include "app/PaletteSwatches.h"

#include <algorithm>
#include <string>

#include "core/ScreenColors.h"
#include "platform/window/Gdi.h"
#include "platform/window/Wnd.h"

void DrawPaletteSwatches(CWnd* pStrip, const PaletteLevels& levels, int count) {
    if (!pStrip) return;
    count = std::clamp(count, 0, static_cast<int>(levels.size()));
    RECT strip;
    pStrip->GetClientRect(&strip);
    CDC* dc = pStrip->GetDC();
    dc->FillSolidRect(&strip, RGB(0xF0, 0xF0, 0xF0));
    for (int slot = 0; slot < count; ++slot) {
        const std::array<int, 3>& level = levels[static_cast<size_t>(slot)];
        const int r = LevelTo8Bit(std::clamp(level[0], 0, 7));
        const int g = LevelTo8Bit(std::clamp(level[1], 0, 7));
        const int b = LevelTo8Bit(std::clamp(level[2], 0, 7));
        RECT swatch = {strip.right * slot / count, strip.top, strip.right * (slot + 1) / count - 1, strip.bottom};
        dc->FillSolidRect(&swatch, RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b)));
        // Light colours take black digits, dark ones white.
        const bool light = 299 * r + 587 * g + 114 * b >= 128 * 1000;
        dc->SetTextColor(light ? RGB(0, 0, 0) : RGB(255, 255, 255));
        const std::string digits = std::to_string(level[0]) + std::to_string(level[1]) + std::to_string(level[2]);
        dc->DrawText(digits.c_str(), &swatch, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    pStrip->ReleaseDC(dc);
}
