// The batch loop shared by every front end.
#include "batch/BatchRun.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>

#include "convert/Convert.h"
#include "core/Messages.h"
#include "files/RunFiles.h"
#include "files/SourcePath.h"
#include "screenfile/TestBitmap.h"

FilePicture LoadFilePicture(const std::string& path, const ConvertOptions& options, FileFaults* faults) {
    FilePicture result;
    std::vector<uint8_t> bytes;
    if (options.input.classic) {
        // A name that is not a bitmap's is refused before its file is looked at.
        if (!HasBmpExtension(path)) {
            result.message = msg::Tr(msg::kNotBmp);
            return result;
        }
        result.message = ReadWholeFile(path, bytes, faults);
    } else {
        result.message = ReadPictureFile(path, bytes, faults);
    }
    if (!result.message.empty()) return result;
    return PictureFromBytes(bytes, path, options);
}

FileConversion ConvertFile(const std::string& path, const ConvertOptions& options, const Engine& engine,
                           FileFaults* faults) {
    OutputRequest request;
    request.screenFiles = false;
    ConvertedPicture converted =
        ConvertLoadedPicture(LoadFilePicture(path, options, faults), path, options, request, engine);
    FileConversion result;
    result.message = std::move(converted.message);
    result.note = std::move(converted.note);
    result.conversion = std::move(converted.conversion);
    return result;
}

namespace {

std::string WriteAll(std::span<const NamedFile> files, FileFaults* faults) {
    for (const NamedFile& file : files) {
        std::string text = WriteWholeFile(file.name, file.bytes, faults);
        if (!text.empty()) return text;
    }
    return std::string();
}

// Empty when every file may be written for input number index, else why not.
std::string ClaimOutputs(RunFiles& claims, std::span<const NamedFile> outputs, size_t index,
                         const std::vector<std::string>& inputs) {
    for (const NamedFile& output : outputs) {
        const FileClash clash = claims.Claim(output.name, static_cast<int>(index));
        if (clash.with == FileClash::With::Nothing) continue;
        const char* text = clash.with == FileClash::With::Input ? msg::kOutputIsInput : msg::kOutputWrittenTwice;
        return msg::Fill(text, output.name, inputs[static_cast<size_t>(clash.input)]);
    }
    return std::string();
}

void RecordOutputs(RunFiles& claims, std::span<const NamedFile> outputs, size_t index) {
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

    void Start(size_t index, std::function<ConvertedPicture()> job) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_waiting.push_back({index, std::move(job)});
        }
        m_wake.notify_one();
    }

    ConvertedPicture Take(size_t index) {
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
                const std::function<ConvertedPicture()> job = std::move(waiting->run);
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
        std::function<ConvertedPicture()> run;
    };
    struct Outcome {
        ConvertedPicture conversion;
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

std::string BatchRun::WriteOneFile(const std::vector<std::string>& files, size_t index,
                                   const ConvertedPicture& converted, BatchHost& host, RunFiles& claims) {
    if (!converted.message.empty()) return converted.message;
    if (!converted.note.empty()) host.NoteFile(index, converted.note);
    host.ShowPreview(*converted.conversion);
    // "-o -": the one output goes to standard output; a conversion that makes
    // more (a second page, a palette file, a test bitmap) names them some other way.
    if (host.Outputs().output == "-") {
        if (converted.files.size() == 1) return WriteStandardOutput(converted.files[0].bytes);
        return msg::Fill(msg::kStandardOutputTakesOne, std::to_string(converted.files.size()));
    }
    // The screen files first, then the test bitmap: a clash of the test
    // bitmap still leaves the screen files written.
    const std::span<const NamedFile> all(converted.files);
    for (const std::span<const NamedFile> group :
         {all.first(converted.screenFiles), all.subspan(converted.screenFiles)}) {
        if (group.empty()) continue;
        std::string text = ClaimOutputs(claims, group, index, files);
        if (text.empty()) text = WriteAll(group, faults);
        if (!text.empty()) return text;
        RecordOutputs(claims, group, index);
    }
    return std::string();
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
                converting.Start(started, [path = files[started], options = host.Options(),
                                           request = OutputRequest{host.Outputs(), true, host.WantsTestBitmap()},
                                           engine = FileEngine(host, filesAtOnce), faults = faults] {
                    return ConvertLoadedPicture(LoadFilePicture(path, options, faults), path, options, request, engine);
                });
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
