// pixmill: the window. The application object runs the main dialog.
#include "app/PixmillApp.h"
#include "files/MessageCatalogue.h"
#include "platform/MemoryReuse.h"

CPixmillApp theApp;

int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();
    UseUsersLanguage(TextEncoding::Utf8);
    return AfxWinMain(argc, argv);
}
