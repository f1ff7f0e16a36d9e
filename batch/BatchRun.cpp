// The batch loop shared by every front end.
#include "batch/BatchRun.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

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

FilePicture LoadFilePicture(const std::string& path, const ConvertOptions& options, FileFaults* faults) {
    FilePicture result;
    if (options.input.classic) {
        result.message = LoadClassicPicture(path, options, faults, result.picture);
        return result;
    }
    std::vector<uint8_t> bytes;
    result.message = ReadPictureFile(path, bytes, faults);
    if (!result.message.empty()) return result;
    LoadedPicture loaded = LoadPicture(bytes, path, options.mode, options.interlace, options.input);
    result.message = std::move(loaded.refusal);
    result.note = std::move(loaded.note);
    result.picture = std::move(loaded.picture);
    return result;
}

FileConversion ConvertFile(const std::string& path, const ConvertOptions& options, const Engine& engine,
                           FileFaults* faults) {
    FilePicture loaded = LoadFilePicture(path, options, faults);
    FileConversion result;
    result.message = std::move(loaded.message);
    result.note = std::move(loaded.note);
    if (result.message.empty()) result.conversion = Convert(options, loaded.picture, engine);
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

namespace {

// Conversions of the files after the one being written, made on worker
// threads. They read their source and touch nothing else, so a run may drop
// them unwritten. Take() gives each in list order; one nobody has begun yet
// is made on the calling thread, and so is every one when there are no workers.
class FilesAhead {
   public:
    explicit FilesAhead(int workers) {
        for (int i = 0; i < workers; ++i) {
            try {
                m_workers.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                break;  // the ones started will do; Take() makes the rest
            }
        }
    }
    ~FilesAhead() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closing = true;
            m_waiting.clear();
        }
        m_wake.notify_all();
        for (std::thread& worker : m_workers) worker.join();
    }
    FilesAhead(const FilesAhead&) = delete;
    FilesAhead& operator=(const FilesAhead&) = delete;

    void Start(size_t index, std::function<FileConversion()> job) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_waiting.push_back({index, std::move(job)});
        }
        m_wake.notify_one();
    }

    FileConversion Take(size_t index) {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            const auto done = m_done.find(index);
            if (done != m_done.end()) {
                Outcome outcome = std::move(done->second);
                m_done.erase(done);
                if (outcome.failure) std::rethrow_exception(outcome.failure);
                return std::move(outcome.conversion);
            }
            const auto waiting = std::find_if(m_waiting.begin(), m_waiting.end(),
                                              [index](const Job& job) { return job.index == index; });
            if (waiting != m_waiting.end()) {
                const std::function<FileConversion()> job = std::move(waiting->run);
                m_waiting.erase(waiting);
                lock.unlock();
                return job();
            }
            m_finished.wait(lock);
        }
    }

   private:
    struct Job {
        size_t index;
        std::function<FileConversion()> run;
    };
    struct Outcome {
        FileConversion conversion;
        std::exception_ptr failure;
    };

    void Work() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_closing || !m_waiting.empty(); });
            if (m_closing) return;
            Job job = std::move(m_waiting.front());
            m_waiting.pop_front();
            lock.unlock();
            Outcome outcome;
            try {
                outcome.conversion = job.run();
            } catch (...) {
                outcome.failure = std::current_exception();
            }
            lock.lock();
            m_done.emplace(job.index, std::move(outcome));
            m_finished.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;      // a job is waiting, or the run is over
    std::condition_variable m_finished;  // a job is done
    std::deque<Job> m_waiting;
    std::map<size_t, Outcome> m_done;
    bool m_closing = false;
    std::vector<std::thread> m_workers;
};

}  // namespace

Engine BatchRun::FileEngine(BatchHost& host, int filesAtOnce) const {
    Engine engine = m_engine;
    engine.preview = host.WantsPreview() || host.WantsTestBitmap();
    // Files side by side share the cores rather than each taking them all.
    if (filesAtOnce > 1) engine.threads = std::max(1, m_engine.ThreadCount() / filesAtOnce);
    return engine;
}

std::string BatchRun::WriteOneFile(const std::vector<std::string>& files, size_t index, const FileConversion& converted,
                                   BatchHost& host, RunFiles& claims) {
    const std::string& path = files[index];
    if (!converted.message.empty()) return converted.message;
    if (!converted.note.empty()) host.NoteFile(index, converted.note);
    const Conversion& conversion = *converted.conversion;
    host.ShowPreview(conversion);
    const OutputSettings settings = host.Outputs();
    const std::vector<NamedFile> screenFiles = BuildOutputs(path, conversion, settings);
    // "-o -": the one output goes to standard output; a conversion that makes
    // more (a second page, a palette file) names them some other way.
    if (settings.output == "-") {
        if (screenFiles.size() == 1 && !host.WantsTestBitmap()) return WriteStandardOutput(screenFiles[0].bytes);
        return msg::Fill(msg::kStandardOutputTakesOne, std::to_string(screenFiles.size() + host.WantsTestBitmap()));
    }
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
        const int filesAtOnce =
            faults != nullptr
                ? 1
                : static_cast<int>(std::clamp<size_t>(static_cast<size_t>(std::max(jobs, 1)), 1, files.size()));
        // Up to this many files ahead are converting while one is written;
        // a failure or a stop drops them unwritten. Four a worker: writing
        // a file now and then takes longer than converting one, and with
        // fewer the workers wait for the writer.
        const size_t ahead = filesAtOnce > 1 ? 4 * static_cast<size_t>(filesAtOnce) : 1;
        FilesAhead converting(filesAtOnce > 1 ? filesAtOnce : 0);
        size_t started = 0;
        size_t failed = 0;
        for (size_t i = 0; i < files.size(); ++i) {
            if (host.TakeStopRequest()) {
                runMessage = msg::Tr(msg::kStopped);
                break;
            }
            host.StartFile(i, files.size());
            for (; started < files.size() && started < i + ahead; ++started) {
                converting.Start(
                    started, [path = files[started], options = host.Options(), engine = FileEngine(host, filesAtOnce),
                              faults = faults] { return ConvertFile(path, options, engine, faults); });
            }
            const std::string text = WriteOneFile(files, i, converting.Take(i), host, claims);
            host.ReportFile(i, text);
            if (!text.empty()) {
                ++failed;
                if (!keepGoing) {
                    runMessage = text;
                    break;
                }
            }
            host.PumpWaitingMessages();
        }
        if (runMessage.empty() && failed > 0) {
            runMessage = msg::Fill(msg::kFinishedWithFailures, std::to_string(failed), std::to_string(files.size()));
        }
    }
    m_busy = false;
    if (runMessage.empty()) runMessage = msg::Tr(msg::kFinished);
    host.ShowRunMessage(runMessage);
    return runMessage;
}
