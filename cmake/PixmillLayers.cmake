# The conversion core's layers as static libraries, bottom to top; each
# links only the layers below it. Included by the project and by the fuzz
# build, which compiles the same sources with its own instrumentation.
# PIXMILL_ROOT: the source tree (defaults to the project's).
if(NOT PIXMILL_ROOT)
  set(PIXMILL_ROOT ${CMAKE_SOURCE_DIR})
endif()
find_package(Threads REQUIRED)

# The processor decides whether the AVX2 kernels are built at all.
set(PIXMILL_X86_64 OFF)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(PIXMILL_X86_64 ON)
endif()

# core: the model, pure values without I/O.
add_library(pixmill_core STATIC
  ${PIXMILL_ROOT}/core/Choices.cpp
  ${PIXMILL_ROOT}/core/Conversion.cpp
  ${PIXMILL_ROOT}/core/ConvertOptions.cpp
  ${PIXMILL_ROOT}/core/Messages.cpp
  ${PIXMILL_ROOT}/core/ScreenColors.cpp
  ${PIXMILL_ROOT}/core/ScreenMode.cpp)
target_include_directories(pixmill_core PUBLIC ${PIXMILL_ROOT})

# image: picture input, bytes to a Picture: the classic bitmap load, the
# decoders of every format over Debian's libraries, and the fitting to a
# mode with zimg (its bicubic filters) and stb_image_resize (a header-only
# library: its box filter).
# PIXMILL_BROWSER: the build for the page (web/): the browser decodes PNG,
# JPEG and GIF itself, so only the bitmap reader is ours, and the cubics
# come from stb_image_resize, zimg not being built for it. (The usual
# build's lines below are left unindented in the else branch.)
# The sources both builds share:
set(PIXMILL_IMAGE_SOURCES
  ${PIXMILL_ROOT}/image/BmpDecode.cpp
  ${PIXMILL_ROOT}/image/BmpRead.cpp
  ${PIXMILL_ROOT}/image/DecodeImage.cpp
  ${PIXMILL_ROOT}/image/FitPicture.cpp
  ${PIXMILL_ROOT}/image/LoadPicture.cpp
  ${PIXMILL_ROOT}/image/MemoryBudget.cpp)
if(PIXMILL_BROWSER)
  # The header alone is reached through a folder of its own: the host's
  # include folder would put its C library before the compiler's.
  find_path(PIXMILL_STB_HOST_DIR stb/stb_image_resize.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(PIXMILL_STB_INCLUDE_DIR ${CMAKE_BINARY_DIR}/stb-include)
  file(MAKE_DIRECTORY ${PIXMILL_STB_INCLUDE_DIR})
  file(CREATE_LINK ${PIXMILL_STB_HOST_DIR}/stb ${PIXMILL_STB_INCLUDE_DIR}/stb SYMBOLIC)
  add_library(pixmill_image STATIC ${PIXMILL_IMAGE_SOURCES}
    ${PIXMILL_ROOT}/image/BrowserDecoders.cpp
    ${PIXMILL_ROOT}/image/LinearResizeStb.cpp)
  target_link_libraries(pixmill_image PUBLIC pixmill_core)
  target_include_directories(pixmill_image SYSTEM PRIVATE ${PIXMILL_STB_INCLUDE_DIR})
else()
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
# The decoders as link items. A program whose PIXMILL_STATIC_PROGRAM property
# is on (the command line, with PIXMILL_STATIC_CLI) takes their static
# archives instead, so that it can be linked as one static executable; the
# window and the tests keep the shared libraries.
set(PIXMILL_PNG_LIBS PNG::PNG)
set(PIXMILL_JPEG_LIBS JPEG::JPEG)
set(PIXMILL_GIF_LIBS GIF::GIF)
find_path(PIXMILL_ZIMG_INCLUDE_DIR zimg.h REQUIRED)
find_library(PIXMILL_ZIMG_LIBRARY NAMES zimg REQUIRED)
set(PIXMILL_ZIMG_LIBS ${PIXMILL_ZIMG_LIBRARY})
if(PIXMILL_STATIC_CLI)
  find_library(PIXMILL_PNG_ARCHIVE NAMES libpng16.a libpng.a REQUIRED)
  find_library(PIXMILL_JPEG_ARCHIVE NAMES libjpeg.a REQUIRED)
  find_library(PIXMILL_GIF_ARCHIVE NAMES libgif.a REQUIRED)
  find_library(PIXMILL_Z_ARCHIVE NAMES libz.a REQUIRED)
  find_library(PIXMILL_ZIMG_ARCHIVE NAMES libzimg.a REQUIRED)
  set(static "$<BOOL:$<TARGET_PROPERTY:PIXMILL_STATIC_PROGRAM>>")
  set(PIXMILL_PNG_LIBS "$<IF:${static},${PIXMILL_PNG_ARCHIVE},PNG::PNG>" "$<${static}:${PIXMILL_Z_ARCHIVE}>")
  set(PIXMILL_JPEG_LIBS "$<IF:${static},${PIXMILL_JPEG_ARCHIVE},JPEG::JPEG>")
  set(PIXMILL_GIF_LIBS "$<IF:${static},${PIXMILL_GIF_ARCHIVE},GIF::GIF>")
  set(PIXMILL_ZIMG_LIBS "$<IF:${static},${PIXMILL_ZIMG_ARCHIVE},${PIXMILL_ZIMG_LIBRARY}>")
  unset(static)
endif()
find_path(PIXMILL_STB_INCLUDE_DIR stb/stb_image_resize.h REQUIRED)
add_library(pixmill_image STATIC ${PIXMILL_IMAGE_SOURCES}
  ${PIXMILL_ROOT}/image/ExifOrientation.cpp
  ${PIXMILL_ROOT}/image/GifRead.cpp
  ${PIXMILL_ROOT}/image/JpegRead.cpp
  ${PIXMILL_ROOT}/image/LinearResize.cpp
  ${PIXMILL_ROOT}/image/PngRead.cpp)
target_link_libraries(pixmill_image PUBLIC pixmill_core PRIVATE ${PIXMILL_PNG_LIBS} ${PIXMILL_JPEG_LIBS} ${PIXMILL_GIF_LIBS}
  ${PIXMILL_ZIMG_LIBS})
target_include_directories(pixmill_image SYSTEM PRIVATE ${PIXMILL_STB_INCLUDE_DIR} ${PIXMILL_ZIMG_INCLUDE_DIR})
endif()
# The linear-light curve and the fitting reach bytes too (see pixmill_convert).
target_compile_options(pixmill_image PRIVATE -ffp-contract=off)

# screenfile: file bytes from a Conversion and back, no disk; the layout
# codecs that pack video memory, unpack it and draw the preview, which the
# converters use too.
add_library(pixmill_screenfile STATIC
  ${PIXMILL_ROOT}/screenfile/BitmapCodec.cpp
  ${PIXMILL_ROOT}/screenfile/BlockCodec.cpp
  ${PIXMILL_ROOT}/screenfile/PatternCodec.cpp
  ${PIXMILL_ROOT}/screenfile/Bsave.cpp
  ${PIXMILL_ROOT}/screenfile/BsaveFormat.cpp
  ${PIXMILL_ROOT}/screenfile/DataFormats.cpp
  ${PIXMILL_ROOT}/screenfile/OutputFormats.cpp
  ${PIXMILL_ROOT}/screenfile/ScreenFiles.cpp
  ${PIXMILL_ROOT}/screenfile/TestBitmap.cpp
  ${PIXMILL_ROOT}/screenfile/VideoMemory.cpp
  ${PIXMILL_ROOT}/screenfile/YjkCodec.cpp)
target_link_libraries(pixmill_screenfile PUBLIC pixmill_core)

# convert: the converters, their engine and their kernels.
set(PIXMILL_CONVERT_SOURCES
  ${PIXMILL_ROOT}/convert/Convert.cpp
  ${PIXMILL_ROOT}/convert/PatternModes.cpp
  ${PIXMILL_ROOT}/convert/PatternKernels.cpp
  ${PIXMILL_ROOT}/convert/PatternPalette.cpp
  ${PIXMILL_ROOT}/convert/Screen8.cpp
  ${PIXMILL_ROOT}/convert/Weights.cpp
  ${PIXMILL_ROOT}/convert/dither/Dithering.cpp
  ${PIXMILL_ROOT}/convert/dither/Perceptual.cpp
  ${PIXMILL_ROOT}/convert/engine/Engine.cpp
  ${PIXMILL_ROOT}/convert/engine/ProcessorFeatures.cpp
  ${PIXMILL_ROOT}/convert/palette/CodeTables.cpp
  ${PIXMILL_ROOT}/convert/palette/ColorAssignment.cpp
  ${PIXMILL_ROOT}/convert/palette/DisplayPalette.cpp
  ${PIXMILL_ROOT}/convert/palette/MixedPaletteSearch.cpp
  ${PIXMILL_ROOT}/convert/palette/MixedPaletteSearchFast.cpp
  ${PIXMILL_ROOT}/convert/palette/MixingPairs.cpp
  ${PIXMILL_ROOT}/convert/palette/MixingPatterns.cpp
  ${PIXMILL_ROOT}/convert/palette/NearestGrid.cpp
  ${PIXMILL_ROOT}/convert/palette/PaletteDither.cpp
  ${PIXMILL_ROOT}/convert/palette/PaletteModes.cpp
  ${PIXMILL_ROOT}/convert/palette/PaletteSearch.cpp
  ${PIXMILL_ROOT}/convert/palette/PaletteSearchFast.cpp
  ${PIXMILL_ROOT}/convert/palette/PerceptualPalette.cpp
  ${PIXMILL_ROOT}/convert/palette/SlotCandidates.cpp
  ${PIXMILL_ROOT}/convert/palette/TileStage.cpp
  ${PIXMILL_ROOT}/convert/palette/TileStageFast.cpp
  ${PIXMILL_ROOT}/convert/palette/UsedCodes.cpp
  ${PIXMILL_ROOT}/convert/yjk/ScreenYjk.cpp
  ${PIXMILL_ROOT}/convert/yjk/YjkBoxes.cpp
  ${PIXMILL_ROOT}/convert/yjk/YjkDither.cpp
  ${PIXMILL_ROOT}/convert/yjk/YjkDitherKernelsPlain.cpp
  ${PIXMILL_ROOT}/convert/yjk/YjkKernelsPlain.cpp
  ${PIXMILL_ROOT}/convert/yjk/YjkSearchFast.cpp
  ${PIXMILL_ROOT}/convert/yjk/YjkSearchPlain.cpp
  ${PIXMILL_ROOT}/convert/yjk/YjkTables.cpp)
if(PIXMILL_X86_64)
  list(APPEND PIXMILL_CONVERT_SOURCES ${PIXMILL_ROOT}/convert/yjk/YjkKernelsAvx2.cpp
    ${PIXMILL_ROOT}/convert/yjk/YjkDitherKernelsAvx2.cpp
    ${PIXMILL_ROOT}/convert/yjk/YjkKernelsAvx512.cpp)
endif()
add_library(pixmill_convert STATIC ${PIXMILL_CONVERT_SOURCES})
target_link_libraries(pixmill_convert PUBLIC pixmill_screenfile Threads::Threads)
# A fused multiply-add rounds once where a multiply and an add round twice:
# a carried error or a distance then differs in its last bit, and a pixel
# can turn a level over. The compilers of some processors fuse them on their
# own; no picture's bytes may depend on the processor that made them.
target_compile_options(pixmill_convert PRIVATE -ffp-contract=off)
# The palette refinement's clamps become vector selects once floating-point
# traps are not watched for; no value changes.
set_source_files_properties(${PIXMILL_ROOT}/convert/palette/PerceptualPalette.cpp PROPERTIES COMPILE_OPTIONS
                            -fno-trapping-math)
# The YJK box ranges are worked out at compile time: a few million steps,
# more than clang allows a constant expression by default.
set_source_files_properties(${PIXMILL_ROOT}/convert/yjk/YjkBoxes.cpp PROPERTIES COMPILE_OPTIONS
                            $<$<CXX_COMPILER_ID:Clang>:-fconstexpr-steps=33554432>)

# files: the disk, over the platform's file stand-in.
add_library(pixmill_files STATIC
  ${PIXMILL_ROOT}/platform/CFile.cpp
  ${PIXMILL_ROOT}/files/FileIO.cpp
  ${PIXMILL_ROOT}/files/PictureFiles.cpp
  ${PIXMILL_ROOT}/files/MessageCatalogue.cpp
  ${PIXMILL_ROOT}/files/RunFiles.cpp
  ${PIXMILL_ROOT}/files/SourcePath.cpp
  ${PIXMILL_ROOT}/files/TemporaryFile.cpp)
target_link_libraries(pixmill_files PUBLIC pixmill_core)

# batch: the run over a file list, for every front end.
add_library(pixmill_batch STATIC ${PIXMILL_ROOT}/batch/BatchRun.cpp ${PIXMILL_ROOT}/batch/ConvertPicture.cpp
  ${PIXMILL_ROOT}/batch/OutputPlan.cpp)
target_link_libraries(pixmill_batch PUBLIC pixmill_convert pixmill_image pixmill_screenfile pixmill_files)
