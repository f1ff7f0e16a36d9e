// A source's bytes to its outputs, shared by every front end.
#include "batch/ConvertPicture.h"

#include <array>
#include <utility>

#include "convert/Convert.h"
#include "core/Messages.h"
#include "files/SourcePath.h"
#include "image/BmpDecode.h"
#include "image/LoadPicture.h"
#include "screenfile/TestBitmap.h"
#include "screenfile/VideoMemory.h"

std::string ReportLine(const std::string& name, const std::string& message, const std::string& note) {
    if (!message.empty()) return name + ": " + message;
    return note.empty() ? name + ": ok" : name + ": ok, " + note;
}

FilePicture PictureFromBytes(std::span<const uint8_t> bytes, const std::string& name, const ConvertOptions& options) {
    FilePicture result;
    if (options.input.classic) {
        if (!HasBmpExtension(name)) {
            result.message = msg::Tr(msg::kNotBmp);
            return result;
        }
        DecodedBmp decoded = DecodeBmp(bytes, InputLimits(options.mode, options.interlace));
        result.message = std::move(decoded.refusal);
        result.picture = std::move(decoded.picture);
        return result;
    }
    LoadedPicture loaded = LoadPicture(bytes, name, options.mode, options.interlace, options.input);
    result.message = std::move(loaded.refusal);
    result.note = std::move(loaded.note);
    result.picture = std::move(loaded.picture);
    return result;
}

ConvertedPicture ConvertLoadedPicture(const FilePicture& picture, const std::string& name,
                                      const ConvertOptions& options, const OutputRequest& request,
                                      const Engine& engine) {
    ConvertedPicture result;
    result.message = picture.message;
    result.note = picture.note;
    result.line = ReportLine(name, result.message, result.note);
    if (!result.message.empty()) return result;
    Engine converting = engine;
    // The test bitmap is the preview's area.
    converting.preview = engine.preview || request.testBitmap;
    const Conversion& conversion = result.conversion.emplace(Convert(options, picture.picture, converting));
    if (conversion.uniqueTiles) {
        // The tiles each third keeps tell how much of its pattern table is free.
        const std::array<int, 3> tiles = TilesPerThird(BuildScreenImage(conversion));
        const std::string count =
            msg::Fill(msg::kNoteTiles, {std::to_string(tiles[0]), std::to_string(tiles[1]), std::to_string(tiles[2])});
        result.note = result.note.empty() ? count : result.note + ", " + count;
        result.line = ReportLine(name, result.message, result.note);
    }
    if (request.screenFiles) result.files = BuildOutputs(name, conversion, request.settings);
    result.screenFiles = result.files.size();
    if (request.testBitmap)
        result.files.push_back({TestBitmapPath(name, request.settings), BuildTestBitmap(conversion)});
    return result;
}

ConvertedPicture ConvertPicture(std::span<const uint8_t> bytes, const std::string& name, const ConvertOptions& options,
                                const OutputRequest& request, const Engine& engine) {
    return ConvertLoadedPicture(PictureFromBytes(bytes, name, options), name, options, request, engine);
}
