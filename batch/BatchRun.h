// The batch run behind "変換": every listed file in turn is converted, shown,
// written and optionally written again as a test bitmap; the run ends at the
// first error (or, told to keep going, goes on past failures to the last
// file) or on a stop request, with exactly one closing message. The
// window and the command line both run this one loop through a host. No
// file is written over one of the listed files, nor written for two of them.
// Several files may be converted side by side; they are still shown, written
// and reported one after another in list order, all on the calling thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "batch/OutputPlan.h"
#include "convert/engine/Engine.h"
#include "core/Conversion.h"
#include "core/ConvertOptions.h"
#include "core/Picture.h"
#include "files/FileIO.h"

class RunFiles;

class BatchHost {
   public:
    virtual ~BatchHost() = default;
    // The options for the next file, read afresh for each: they may change
    // while the run pumps messages.
    virtual ConvertOptions Options() = 0;
    // Whether the next file also gets its test bitmap, read afresh for each.
    virtual bool WantsTestBitmap() = 0;
    // Where the outputs go and what they hold: by default the classic screen
    // files beside each source.
    virtual OutputSettings Outputs() { return OutputSettings(); }
    // Show the file just converted.
    virtual void ShowPreview(const Conversion& conversion) = 0;
    // Whether ShowPreview looks at the preview. Without that and without a
    // test bitmap the conversions are made without one, which saves the
    // memory it takes.
    virtual bool WantsPreview() { return true; }
    // File number index of count is next.
    virtual void StartFile(size_t /*index*/, size_t /*count*/) {}
    // Let waiting messages run between two files (option changes, stop requests).
    virtual void PumpWaitingMessages() = 0;
    // True once when a stop was asked for since the last call: the run stops
    // before the next file.
    virtual bool TakeStopRequest() = 0;
    // The run's one closing message.
    virtual void ShowRunMessage(const std::string& text) = 0;
    // How file number index ended: empty text when all its files were written.
    virtual void ReportFile(size_t /*index*/, const std::string& /*text*/) {}
    // What was done to file number index's picture to fit the mode ("scaled
    // 640 x 480 -> 247 x 212"), told after its conversion when anything was.
    virtual void NoteFile(size_t /*index*/, const std::string& /*note*/) {}
};

// A file's picture as the mode takes it: the read, then the picture made
// from it for the mode (image/LoadPicture.h); with the classic input stage,
// the ".bmp" name test, the read and the bitmap checks against the mode's
// limits. An empty message and the picture, else the message for the user.
struct FilePicture {
    std::string message;
    Picture picture;
    std::string note;  // what was done to the picture to fit the mode, or empty
};
FilePicture LoadFilePicture(const std::string& path, const ConvertOptions& options, FileFaults* faults = nullptr);

// One file of a run, converted: its picture (LoadFilePicture), then the
// conversion. An empty message and the conversion, else the message for
// the user.
struct FileConversion {
    std::string message;
    std::optional<Conversion> conversion;
    std::string note;  // what was done to the picture to fit the mode, or empty
};
FileConversion ConvertFile(const std::string& path, const ConvertOptions& options, const Engine& engine,
                           FileFaults* faults = nullptr);

// Writes the screen files of a conversion beside its source, or its test
// bitmap; the first failure's message, else empty. (A run also makes sure
// that no output is written over an input or twice.)
std::string WriteScreenFiles(const std::string& path, const Conversion& conversion, FileFaults* faults = nullptr);
std::string WriteTestBitmap(const std::string& path, const Conversion& conversion, FileFaults* faults = nullptr);

class BatchRun {
   public:
    explicit BatchRun(const Engine& engine) : m_engine(engine) {}

    // Runs the batch over files; while this run is busy another call returns
    // at once, doing nothing. Returns the closing message (empty when refused).
    std::string Run(std::vector<std::string> files, BatchHost& host);
    bool Busy() const { return m_busy; }

    // Failures a test plans for the files the run reads and writes. They are
    // counted in the order of the files, so such a run converts one at a time.
    FileFaults* faults = nullptr;
    // Files converted side by side, each then with its share of the engine's
    // threads; 1: one after another.
    int jobs = 1;
    // A file that fails is reported and the run goes on with the next; the
    // closing message then counts the failures. Otherwise the first failure
    // ends the run with its reason.
    bool keepGoing = false;

   private:
    Engine FileEngine(BatchHost& host, int filesAtOnce) const;
    std::string WriteOneFile(const std::vector<std::string>& files, size_t index, const FileConversion& converted,
                             BatchHost& host, RunFiles& claims);

    const Engine& m_engine;
    bool m_busy = false;
};
