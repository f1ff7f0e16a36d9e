// One picture from its bytes to everything a front end hands the user: the
// output files as named byte buffers, the preview and the line the command
// line prints, or the message saying why the picture was refused. No disk:
// the batch run reads the sources and writes these files (with its same-file
// checks and atomic writing), the window previews through it, and a page
// without a disk can call it as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "batch/OutputPlan.h"
#include "convert/engine/Engine.h"
#include "core/Conversion.h"
#include "core/ConvertOptions.h"
#include "core/Picture.h"

// A source's picture as the mode takes it, or the message for the user.
struct FilePicture {
    std::string message;
    Picture picture;
    std::string note;  // what was done to the picture to fit the mode, or empty
};

// What is made of a converted picture besides the conversion.
struct OutputRequest {
    OutputSettings settings;  // the naming and the format of the screen files
    bool screenFiles = true;  // false: the conversion and its preview only
    bool testBitmap = false;  // the test bitmap, after the screen files
};

struct ConvertedPicture {
    std::string message;  // why the picture was refused; empty when it was converted
    std::string note;     // what was done to the picture to fit the mode, or empty
    // The conversion; its preview (previewWidth x previewHeight, blue, green,
    // red) and palette are what a front end shows.
    std::optional<Conversion> conversion;
    // The screen files asked for, first page first, then the test bitmap when
    // asked for; their names are made from the source's name.
    std::vector<NamedFile> files;
    size_t screenFiles = 0;  // how many of files are screen files
    std::string line;        // the picture's line in the command line's report
};

// The line a source gets in the command line's report: "NAME: ok", with
// what was done to fit the mode after a comma when anything was, or
// "NAME: MESSAGE" when it failed.
std::string ReportLine(const std::string& name, const std::string& message, const std::string& note);

// The input stage on a source's bytes. name is the source's name as the
// messages and the outputs give it; with the classic input stage it must end
// in ".bmp" and the bitmap is taken as it is, within the mode's limits.
FilePicture PictureFromBytes(std::span<const uint8_t> bytes, const std::string& name, const ConvertOptions& options);

// The conversion of a picture already through the input stage, and the
// outputs request asks for. A refused picture gives its message and line.
ConvertedPicture ConvertLoadedPicture(const FilePicture& picture, const std::string& name,
                                      const ConvertOptions& options, const OutputRequest& request,
                                      const Engine& engine);

// Both steps: a source's bytes to its outputs.
ConvertedPicture ConvertPicture(std::span<const uint8_t> bytes, const std::string& name, const ConvertOptions& options,
                                const OutputRequest& request, const Engine& engine);
