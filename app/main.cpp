// pixmill: the window. The application object runs the main dialog.
#include "app/PixmillApp.h"
#include "platform/MemoryReuse.h"

CPixmillApp theApp;

int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();
    return AfxWinMain(argc, argv);
}
