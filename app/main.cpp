// pixmill: the window. The application object runs the main dialog.
#include "app/PixmillApp.h"

CPixmillApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
