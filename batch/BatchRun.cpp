// The batch loop shared by every front end.
#include "batch/BatchRun.h"

#include "convert/Convert.h"
#include "core/Messages.h"
#include "files/RunFiles.h"
#include "files/SourcePath.h"
#include "image/BmpDecode.h"
#include "image/LoadPicture.h"
#include "screenfile/ScreenFiles.h"
#include "screenfile/TestBitmap.h"

namespace {

// The classic input stage: a ".bmp" name, read whole, taken as it is or refused.
std::string LoadClassicPicture(const std::string& path, const ConvertOptions& options, FileFaults* faults,
                               Picture& picture) {
    if (!HasBmpExtension(path)) return msg::Tr(msg::kNotBmp);
    std::vector<uint8_t> bytes;
    std::string message = ReadWholeFile(path, bytes, faults);
    if (!message.empty()) return message;
    DecodedBmp decoded = DecodeBmp(bytes, InputLimits(options.mode, options.interlace));
    picture = std::move(decoded.picture);
    return decoded.refusal;
}

}  // namespace

FileConversion ConvertFile(const std::string& path, const ConvertOptions& options, const Engine& engine,
                           FileFaults* faults) {
    FileConversion result;
    Picture picture;
    if (options.input.classic) {
        result.message = LoadClassicPicture(path, options, faults, picture);
    } else {
        std::vector<uint8_t> bytes;
        result.message = ReadPictureFile(path, bytes, faults);
        if (!result.message.empty()) return result;
        // The scaling's parts run on the engine's threads.
        const RunParts run = [&engine](int parts, const std::function<void(int)>& job) {
            if (engine.ThreadCount() > 1) {
                Engine::ParallelFor(parts, job);
            } else {
                RunPartsInTurn(parts, job);
            }
        };
        LoadedPicture loaded = LoadPicture(bytes, path, options.mode, options.interlace, options.input, run);
        result.message = std::move(loaded.refusal);
        result.note = std::move(loaded.note);
        picture = std::move(loaded.picture);
    }
    if (!result.message.empty()) return result;
    result.conversion = Convert(options, picture, engine);
    return result;
}

namespace {

std::string WriteAll(const std::vector<NamedFile>& files, FileFaults* faults) {
    for (const NamedFile& file : files) {
        std::string text = WriteWholeFile(file.name, file.bytes, faults);
        if (!text.empty()) return text;
    }
    return std::string();
}

// Empty when every file may be written for input number index, else why not.
std::string ClaimOutputs(RunFiles& claims, const std::vector<NamedFile>& outputs, size_t index,
                         const std::vector<std::string>& inputs) {
    for (const NamedFile& output : outputs) {
        const FileClash clash = claims.Claim(output.name, static_cast<int>(index));
        if (clash.with == FileClash::With::Nothing) continue;
        const char* text = clash.with == FileClash::With::Input ? msg::kOutputIsInput : msg::kOutputWrittenTwice;
        return msg::Fill(text, output.name, inputs[static_cast<size_t>(clash.input)]);
    }
    return std::string();
}

void RecordOutputs(RunFiles& claims, const std::vector<NamedFile>& outputs, size_t index) {
    for (const NamedFile& output : outputs) claims.Record(output.name, static_cast<int>(index));
}

}  // namespace

std::string WriteScreenFiles(const std::string& path, const Conversion& conversion, FileFaults* faults) {
    return WriteAll(BuildOutputs(path, conversion, OutputSettings()), faults);
}

std::string WriteTestBitmap(const std::string& path, const Conversion& conversion, FileFaults* faults) {
    return WriteWholeFile(TestBitmapName(path), BuildTestBitmap(conversion), faults);
}

std::string BatchRun::RunOneFile(const std::vector<std::string>& files, size_t index, BatchHost& host,
                                 RunFiles& claims) {
    const std::string& path = files[index];
    const FileConversion converted = ConvertFile(path, host.Options(), m_engine, faults);
    if (!converted.message.empty()) return converted.message;
    if (!converted.note.empty()) host.NoteFile(index, converted.note);
    const Conversion& conversion = *converted.conversion;
    host.ShowPreview(conversion);
    const OutputSettings settings = host.Outputs();
    const std::vector<NamedFile> screenFiles = BuildOutputs(path, conversion, settings);
    std::string text = ClaimOutputs(claims, screenFiles, index, files);
    if (text.empty()) text = WriteAll(screenFiles, faults);
    if (!text.empty()) return text;
    RecordOutputs(claims, screenFiles, index);
    if (!host.WantsTestBitmap()) return std::string();
    const std::vector<NamedFile> testBitmap = {{TestBitmapPath(path, settings), BuildTestBitmap(conversion)}};
    text = ClaimOutputs(claims, testBitmap, index, files);
    if (text.empty()) text = WriteAll(testBitmap, faults);
    if (text.empty()) RecordOutputs(claims, testBitmap, index);
    return text;
}

std::string BatchRun::Run(std::vector<std::string> files, BatchHost& host) {
    if (m_busy) return std::string();
    m_busy = true;
    std::string runMessage;
    if (files.empty()) {
        runMessage = msg::Tr(msg::kNoFiles);
    } else {
        // The run's inputs: no output is written over one of them.
        RunFiles claims(files);
        for (size_t i = 0; i < files.size(); ++i) {
            if (host.TakeStopRequest()) {
                runMessage = msg::Tr(msg::kStopped);
                break;
            }
            host.StartFile(i, files.size());
            runMessage = RunOneFile(files, i, host, claims);
            host.ReportFile(i, runMessage);
            if (!runMessage.empty()) break;
            host.PumpWaitingMessages();
        }
    }
    m_busy = false;
    if (runMessage.empty()) runMessage = msg::Tr(msg::kFinished);
    host.ShowRunMessage(runMessage);
    return runMessage;
}
