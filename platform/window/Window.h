// The window layer in one include: application object, windows, dialogs,
// controls, file dialogs, drawing, drops and resources.
#pragma once

#include "platform/window/Controls.h"
#include "platform/window/Dialog.h"
#include "platform/window/DropFiles.h"
#include "platform/window/FileDialog.h"
#include "platform/window/Gdi.h"
#include "platform/window/Resources.h"
#include "platform/window/WinApp.h"
#include "platform/window/WinTypes.h"
#include "platform/window/Wnd.h"
