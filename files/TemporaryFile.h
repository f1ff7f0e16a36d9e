// The temporary file a whole file is written to before it takes the target's
// place. Its name is random and it is created only where nothing of that name
// exists, so neither another writer nor a link planted in the folder can share
// or redirect it, and until it is in place only its owner may read it. Its
// name, hidden and ending in ".tmp", is no output's name: one that a killed
// run leaves behind is never taken for a picture.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "platform/CFile.h"

// The owner, group and permission bits of a file that a new one replaces.
struct FileOwnership {
    uid_t owner;
    gid_t group;
    unsigned mode;
};

class TemporaryFile {
   public:
    // faults: planned failures of a test, or null.
    explicit TemporaryFile(CFileFaultPlan* faults = nullptr) : m_file(faults) {}
    // Removes the file unless it was put in place.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates the file in the target's folder; false when the folder refuses it.
    bool Create(const std::string& target);
    // False when not every byte could be written.
    bool Write(const void* data, size_t count);
    // Gives the file the replaced file's permission bits, and its owner and
    // group where the system allows it, or for a new target the bits any new
    // file gets (0666 less the umask); then closes it and renames it over the
    // target. False, the file removed, when any step fails.
    bool PutInPlace(const std::string& target, const FileOwnership* replaced);

    const std::string& Name() const { return m_name; }
    // The system's error number of the step that failed last (0: none).
    int Error() const { return m_error; }

   private:
    // False, keeping errno as the step's error number.
    bool Failed();
    void Remove();

    CFile m_file;
    std::string m_name;  // empty once removed or put in place
    int m_error = 0;
};
