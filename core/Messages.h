// Every text the program shows the user, in one place, in English. The
// catalogue po/ja.po gives each its Japanese; Tr and Fill hand out the text
// in the language of the user's locale (Japanese for ja*, English otherwise).
// A new text goes here, is used through Tr or Fill, and gets its Japanese in
// po/ja.po (tools/update-po.sh adds the entry; the tests refuse a catalogue
// that lacks one).
#pragma once

#include <initializer_list>
#include <string>

namespace msg {
// Whole-file input and output
inline constexpr const char* kFileNotFound = "file not found";
inline constexpr const char* kCannotOpen = "cannot open the file";
inline constexpr const char* kNoMemory = "could not allocate memory";
inline constexpr const char* kReadError = "read error";
inline constexpr const char* kCannotCreate = "could not create the file";
// A failed write in detail, put after kCannotCreate: %1 the output, %2 why.
inline constexpr const char* kCannotCreateDetail = " (%1: %2)";
inline constexpr const char* kWhyDiskFull = "the disk is full";
inline constexpr const char* kWhyFileTooLarge = "the file is larger than the system allows";
inline constexpr const char* kWhyPermissionDenied = "permission denied";
inline constexpr const char* kWhyReadOnly = "the file system is read-only";
inline constexpr const char* kWhyNameTooLong = "the name is too long";
inline constexpr const char* kWhyNoFolder = "no such folder";
inline constexpr const char* kWhyIsFolder = "a folder of that name is in the way";
inline constexpr const char* kWhyInputOutput = "input/output error";
// Refusals that keep a file from being replaced; %1 and %2 stand for file names.
inline constexpr const char* kNotRegularFile = "\"%1\" is not a regular file: nothing is written to it";
inline constexpr const char* kOutputIsInput = "\"%1\" is the same file as the input \"%2\": it is not written over";
inline constexpr const char* kOutputWrittenTwice =
    "\"%1\" is the same file as one this run wrote from \"%2\": it is not written over";
inline constexpr const char* kUseDashForStandardOutput = "to write to standard output, use -o -";
inline constexpr const char* kStandardOutputError = "could not write to standard output";
inline constexpr const char* kStandardOutputTakesOne =
    "-o - writes one file to standard output, and this picture makes %1: use -o FILE or -d DIR";
// Bitmap checks
inline constexpr const char* kNotBmp = "please specify a BMP file";
inline constexpr const char* kWidthNotMultipleOf4 = "the width is not a multiple of 4";
inline constexpr const char* kWidthOver256 = "the width is over 256";
inline constexpr const char* kWidthOver512 = "the width is over 512";
inline constexpr const char* kHeightOver212 = "the height is over 212";
inline constexpr const char* kHeightOver424 = "the height is over 424";
inline constexpr const char* kHeightOver256 = "the height is over 256";
inline constexpr const char* kTooSmall = "the picture is too small";
inline constexpr const char* kBadFormat = "a format that cannot be converted";
// Pictures of any kind; %1 stands for the file's name, %2 for the reason.
inline constexpr const char* kNotAPicture = "\"%1\" is not a picture pixmill reads (it reads BMP, PNG, JPEG and GIF)";
inline constexpr const char* kUnreadablePicture = "\"%1\" cannot be read: %2";
inline constexpr const char* kPictureFileTooLarge =
    "\"%1\" is too large to be read (picture files of up to 256 MiB are read)";
// What was done to a picture to fit the mode, after "ok, " on its line;
// %1 the size before, %2 (%3) after.
inline constexpr const char* kNoteScaled = "scaled %1 -> %2";
inline constexpr const char* kNoteScaledMiddle = "scaled the middle %1 of %2 -> %3";
inline constexpr const char* kNoteStretched = "stretched %1 -> %2";
inline constexpr const char* kNotePadded = "padded %1 -> %2";
inline constexpr const char* kNoteCentred = "centred on %1";
// %1, %2, %3: the tiles each third of the screen uses.
inline constexpr const char* kNoteTiles = "tiles a third: %1, %2, %3";
// Options; %1 the count given (kModeColorCount: %1 the mode's number, %2
// and %3 its fewest and most colours, %4 the count given).
inline constexpr const char* kColorCountOutOfRange = "number of colours must be 2..16 (2..4 for SCREEN 6), not %1";
inline constexpr const char* kModeColorCount = "SCREEN %1 shows %2..%3 colours, not %4";
// %1 the mode's number.
inline constexpr const char* kTilesModes = "shared tiles (--tiles unique) are for SCREEN 2 and 4, not SCREEN %1";
// Batch run
inline constexpr const char* kNoFiles = "please specify files";
inline constexpr const char* kStopped = "stopped";
inline constexpr const char* kFinished = "finished";
inline constexpr const char* kTooManyFiles = "too many files";
// A run that went on past its failures: %1 files failed of %2.
inline constexpr const char* kFinishedWithFailures = "finished, %1 of %2 files failed";
inline constexpr const char* kFolderWithoutPictures = "the folder holds no pictures (BMP, PNG, JPEG, GIF)";

// Marks a text for the catalogue where it is kept apart from its use (a
// table); Tr translates it there.
constexpr const char* Mark(const char* english) { return english; }

// The text in the user's language; the English text itself where the
// catalogue has none (or no catalogue is bound, as in the tests).
const char* Tr(const char* english);

// The text in the user's language with every %1, %2 and %3 replaced by the
// names given for them.
std::string Fill(const char* english, const std::string& first, const std::string& second = std::string(),
                 const std::string& third = std::string());
// The same with %1 to %9 replaced by names, in their order.
std::string Fill(const char* english, std::initializer_list<std::string> names);
}  // namespace msg
