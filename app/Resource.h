// Resource numbers of the program: the main dialog, its controls, the icon
// and the texts of the string table (a control's tool tip has its id).
#pragma once

constexpr unsigned IDD_PIXMILL_DIALOG = 102;
constexpr unsigned IDR_MAINFRAME = 128;

constexpr int IDC_FILE_LIST = 1000;
constexpr int IDC_PREVIEW = 1001;
constexpr int IDC_CONVERT = 1002;
constexpr int IDC_EXIT = 1003;
constexpr int IDC_INTERLACE_ON = 1004;
constexpr int IDC_INTERLACE_OFF = 1005;
constexpr int IDC_FORCE_WHITE_NO = 1006;
constexpr int IDC_FORCE_WHITE_YES = 1007;
constexpr int IDC_MID_COLOR_OFF = 1008;
constexpr int IDC_MID_COLOR_ON = 1009;
constexpr int IDC_TILE_OFF = 1010;
constexpr int IDC_TILE_ON = 1011;
constexpr int IDC_BLACK0_YES = 1012;
constexpr int IDC_BLACK0_NO = 1013;
constexpr int IDC_COLOR_COUNT = 1014;
constexpr int IDC_METHOD_A = 1015;
constexpr int IDC_METHOD_B = 1016;
constexpr int IDC_METHOD_C = 1017;
constexpr int IDC_METHOD_D = 1018;
constexpr int IDC_BMP_OUT_NO = 1019;
constexpr int IDC_BMP_OUT_YES = 1020;
constexpr int IDC_SCREEN5 = 1021;
constexpr int IDC_SCREEN6 = 1022;
constexpr int IDC_SCREEN7 = 1023;
constexpr int IDC_SCREEN8 = 1024;
constexpr int IDC_SCREEN10 = 1025;
constexpr int IDC_SCREEN12 = 1026;
constexpr int IDC_ZOOM = 1027;
constexpr int IDC_OPEN = 1028;
constexpr int IDC_CLEAR = 1029;
constexpr int IDC_PALETTE = 1030;
constexpr int IDC_SHOW_SOURCE = 1031;
constexpr int IDC_PROGRESS = 1032;
constexpr int IDC_PROGRESS_TEXT = 1033;
constexpr int IDC_STOP = 1034;
constexpr int IDC_METHOD_E = 1035;
constexpr int IDC_DITHER = 1036;
constexpr int IDC_CLASSIC_INPUT = 1037;
constexpr int IDC_KEEP_GOING = 1038;
constexpr int IDC_ABOUT = 1039;
constexpr int IDC_SCREEN2 = 1040;
constexpr int IDC_SCREEN3 = 1041;
constexpr int IDC_SCREEN4 = 1042;
constexpr int IDC_MSX1_PALETTE = 1043;
constexpr int IDC_FIT = 1044;
constexpr int IDC_FILTER = 1045;
constexpr int IDC_ALIGN = 1046;
constexpr int IDC_BACKGROUND = 1047;
constexpr int IDC_OUT_BESIDE = 1048;
constexpr int IDC_OUT_FOLDER = 1049;
constexpr int IDC_CHOOSE_FOLDER = 1050;
constexpr int IDC_FOLDER_TEXT = 1051;
constexpr int IDC_NAMES = 1052;
constexpr int IDC_FORMAT = 1053;
constexpr int IDC_SAVE_AS = 1054;
constexpr int IDC_TV_SHAPE = 1055;
constexpr int IDC_TILE_SHARING = 1056;
constexpr int IDC_BEST = 1057;

constexpr unsigned IDS_OPEN_FILTER = 2001;
