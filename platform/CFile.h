// CFile and CFileException: whole-file access on POSIX descriptors, with the
// failure cause that tells a missing file apart from one that cannot be opened.
// Read and Write report short transfers through their results instead of
// throwing; Close reports a failed close.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CFileException {
   public:
    enum Cause { none, genericException, fileNotFound, badPath, accessDenied, hardIO, diskFull };
    int m_cause = none;
    int m_lOsError = 0;  // errno of the failed call
};

struct CFileFaultPlan;

class CFile {
   public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeCreate = 0x1000,  // create, or empty an existing file
    };

    // faults: planned failures of a test, or null.
    explicit CFile(CFileFaultPlan* faults = nullptr) : m_faults(faults) {}
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens a regular file; a folder, pipe or device is refused with
    // accessDenied, without waiting for a pipe's other end.
    bool Open(const char* fileName, unsigned openFlags, CFileException* error);
    // Creates a new file for writing whose name is nameTemplate with the six
    // 'X' before its last suffixLength characters replaced at random, trying
    // other names while one is taken. Nothing that exists is ever opened, so a
    // link planted at the name cannot redirect it; only the owner may read or
    // write the new file. nameTemplate receives the name used.
    bool CreateUnique(std::string& nameTemplate, int suffixLength, CFileException* error);
    uint64_t GetLength() const;
    // Reads up to count bytes, retrying partial reads; returns the bytes read.
    size_t Read(void* buffer, size_t count);
    // Writes count bytes, retrying partial writes; false when not all were written.
    bool Write(const void* buffer, size_t count);
    // Closes the file; false when the system reports an error on close.
    bool Close();
    bool IsOpen() const { return m_fd >= 0; }
    // The open file's descriptor (-1 when closed), for what CFile does not wrap.
    int Descriptor() const { return m_fd; }

   private:
    CFileFaultPlan* m_faults;
    int m_fd = -1;
    bool m_forWrite = false;
};

// Fault injection for tests, handed to the files that should meet it: stands
// in for an unwritable folder, a full disk, a failing device or a file that
// shrinks while it is read, without real disks. Each field counts the calls
// of its kind still to succeed before one fails (0: the next one); the fault
// strikes once, then the field is -1 again.
struct CFileFaultPlan {
    int failOpenForWrite = -1;  // Open for writing fails as in a folder that refuses new files
    int shortWrite = -1;        // Write stores half the bytes and fails, as on a full disk
    int failClose = -1;         // Close of a written file reports an error (it is closed all the same)
    int shortRead = -1;         // Read delivers half the bytes, as from a file cut short after opening
};

// Win32 stand-ins used to put a finished file in place of its target.
constexpr unsigned MOVEFILE_REPLACE_EXISTING = 0x1;
bool MoveFileExA(const char* existingName, const char* newName, unsigned flags);
bool DeleteFileA(const char* fileName);
