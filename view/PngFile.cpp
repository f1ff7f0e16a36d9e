// PNG encoding in memory through libpng's simplified interface, written out
// with the same all-or-nothing file writer as the screen files.
#include "view/PngFile.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "core/Messages.h"
#include "files/FileIO.h"

std::string WritePngFile(const std::string& path, const ViewPicture& picture) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;

    // The first call measures, the second encodes.
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgb.data(), 0, nullptr) == 0) {
        const std::string why = image.message;
        png_image_free(&image);
        return msg::Fill("could not encode the PNG picture: %1", why);
    }
    std::vector<uint8_t> png(size);
    if (png_image_write_to_memory(&image, png.data(), &size, 0, picture.rgb.data(), 0, nullptr) == 0) {
        const std::string why = image.message;
        png_image_free(&image);
        return msg::Fill("could not encode the PNG picture: %1", why);
    }
    const std::span<const uint8_t> bytes(png.data(), size);
    if (path == "-") return WriteStandardOutput(bytes);
    const std::string text = WriteWholeFile(path, bytes);
    if (text.empty()) return std::string();
    // It names the PNG and why it could not be written.
    if (text.rfind(msg::Tr(msg::kCannotCreate), 0) == 0) return text;
    // A device or a pipe named with -o, /dev/stdout among them.
    return text + " (" + msg::Tr(msg::kUseDashForStandardOutput) + ")";
}
