// The input stage's choice between the classic bitmap load and decoding.
#include "image/LoadPicture.h"

#include <new>
#include <stdexcept>

#include "core/LittleEndian.h"
#include "core/Messages.h"
#include "image/BmpDecode.h"
#include "image/DecodeImage.h"
#include "image/FitPicture.h"
#include "image/MemoryBudget.h"

bool IsClassicBitmap(std::span<const uint8_t> bytes, const SourceLimits& limits) {
    BmpHeader header;
    if (SniffFormat(bytes) != PictureFormat::Bmp || !CheckBmpHeader(bytes, limits, header).empty()) return false;
    // The checks above leave the depth and compression of SCREEN 8 pictures open.
    const uint8_t* file = bytes.data();
    return ReadLe32(file + 14) >= 40 && ReadLe16(file + 28) == 24 && ReadLe32(file + 30) == 0;
}

LoadedPicture LoadPicture(std::span<const uint8_t> bytes, const std::string& name, ScreenMode mode, bool interlace,
                          const InputOptions& input) {
    LoadedPicture result;
    const SourceLimits limits = InputLimits(mode, interlace);
    if (IsClassicBitmap(bytes, limits)) {
        DecodedBmp classic = DecodeBmp(bytes, limits);
        result.refusal = std::move(classic.refusal);
        result.picture = std::move(classic.picture);
        return result;
    }
    const FitFrame frame = FrameFor(mode, interlace);
    // Held until the picture is fitted: the decoded pixels and the fitting's
    // memory count against the budget of every file being read.
    MemoryClaim claim(PictureBudget());
    DecodeRequest request = FitRequest(frame, input);
    request.claim = &claim;
    Decoded decoded = DecodeImage(bytes, request);
    if (!decoded.reason.empty()) {
        result.refusal = SniffFormat(bytes) == PictureFormat::Unknown
                             ? msg::Fill(msg::kNotAPicture, name)
                             : msg::Fill(msg::kUnreadablePicture, name, decoded.reason);
        return result;
    }
    FittedPicture fitted;
    try {
        fitted = FitPicture(std::move(decoded.image), frame, input);
    } catch (const std::bad_alloc&) {
        result.refusal = msg::Fill(msg::kUnreadablePicture, name, msg::Tr(msg::kNoMemory));
        return result;
    } catch (const std::runtime_error& e) {  // the scaling library's refusal
        result.refusal = msg::Fill(msg::kUnreadablePicture, name, e.what());
        return result;
    }
    result.refusal = std::move(fitted.refusal);
    result.picture = std::move(fitted.picture);
    result.note = std::move(fitted.note);
    return result;
}
