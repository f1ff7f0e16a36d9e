// Painting the preview image of the work area into the preview control.
#pragma once

class CWnd;

// Stretches the whole 512 x 424 preview over the control's client area,
// nearest-neighbour, row 0 at the top; the picture's proportions are not kept.
void DrawPreview(CWnd* pPreview);
// Clears the preview image to black.
void ClearPreview();
