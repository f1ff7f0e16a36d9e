// CFile on POSIX: open with cause, length, looping read and write, checked close.
#include "platform/CFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// True when the planned fault of this kind is due now; counts the call down.
bool FaultDue(CFileFaultPlan* plan, int CFileFaultPlan::*kind) {
    // A null plan or a negative counter means that no fault of this kind is planned, and the
    // counter stays as it is.
    if (plan == nullptr || plan->*kind < 0) return false;
    // The old value is compared, then lowered: a field of 2 lets two calls pass (2 to 1, 1 to 0),
    // and the third finds 0, fails and leaves -1.
    return (plan->*kind)-- == 0;
}

// EISDIR comes from opening a folder for writing and maps to the same cause that Open gives a
// folder opened for reading.
int CauseOf(int osError) {
    return osError == ENOENT                                            ? CFileException::fileNotFound
           : osError == EACCES || osError == EPERM || osError == EISDIR ? CFileException::accessDenied
           : osError == ENOSPC                                          ? CFileException::diskFull
                                                                        : CFileException::genericException;
}

// Called on failure only, so an exception object used again keeps its old cause after a call that
// succeeds.
void Report(CFileException* error, int cause, int osError) {
    if (error) {
        error->m_cause = cause;
        error->m_lOsError = osError;
    }
}

}  // namespace

// The result of this close is lost; a writer that must know of a failed close has to call Close
// itself.
CFile::~CFile() {
    if (m_fd >= 0) ::close(m_fd);
}

bool CFile::Open(const char* fileName, unsigned openFlags, CFileException* error) {
    // A file still open is closed first and the result of that close is dropped.
    if (m_fd >= 0) Close();
    // Opening for reading does not count the plan down; CreateUnique uses the same counter.
    if ((openFlags & modeWrite) && FaultDue(m_faults, &CFileFaultPlan::failOpenForWrite)) {
        Report(error, CFileException::accessDenied, EACCES);
        return false;
    }
    // Non-blocking, so that a pipe named like a picture cannot hold the open
    // until some writer comes; only regular files are kept below.
    int flags = O_CLOEXEC | O_NONBLOCK;
    if (openFlags & modeWrite) {
        flags |= O_WRONLY;
        // modeCreate counts only together with modeWrite; modeWrite alone needs an existing file
        // and keeps its contents.
        if (openFlags & modeCreate) flags |= O_CREAT | O_TRUNC;
    } else {
        flags |= O_RDONLY;
    }
    const int fd = ::open(fileName, flags, 0666);
    int cause = CFileException::none;
    int osError = 0;
    if (fd < 0) {
        osError = errno;
        cause = CauseOf(osError);
    } else {
        struct stat info {};
        // The open descriptor is examined, not the name, so the answer holds for this very file
        // even if the name is given to another meanwhile.
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            osError = EISDIR;
            cause = CFileException::accessDenied;
            ::close(fd);
        } else {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        }
    }
    if (cause != CFileException::none) {
        Report(error, cause, osError);
        return false;
    }
    // Set only after every check has passed, so a failed Open leaves the object closed.
    m_fd = fd;
    m_forWrite = (openFlags & modeWrite) != 0;
    return true;
}

bool CFile::CreateUnique(std::string& nameTemplate, int suffixLength, CFileException* error) {
    if (m_fd >= 0) Close();
    if (FaultDue(m_faults, &CFileFaultPlan::failOpenForWrite)) {
        Report(error, CFileException::accessDenied, EACCES);
        return false;
    }
    // mkostemps opens with O_CREAT | O_EXCL and mode 0600: an existing name,
    // a link included, is never opened but skipped for another.
    const int fd = ::mkostemps(nameTemplate.data(), suffixLength, O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        const int osError = errno;
        Report(error, CauseOf(osError), osError);
        return false;
    }
    m_fd = fd;
    m_forWrite = true;
    return true;
}

// A closed file and a failed fstat also give 0, so 0 alone does not prove that the file is empty.
uint64_t CFile::GetLength() const {
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || info.st_size < 0) return 0;
    return static_cast<uint64_t>(info.st_size);
}

size_t CFile::Read(void* buffer, size_t count) {
    // A request for 100 bytes then delivers at most 50, which the caller sees as a short count.
    if (FaultDue(m_faults, &CFileFaultPlan::shortRead)) count /= 2;
    auto* at = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(m_fd, at + done, count - done);
        // A signal came before any byte was read; the same read is tried again.
        if (got < 0 && errno == EINTR) continue;
        // End of file and a read error both stop here; the caller notices either by a result below
        // count.
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

bool CFile::Write(const void* buffer, size_t count) {
    const auto* at = static_cast<const unsigned char*>(buffer);
    // Asked once per Write, not once per system call, so the plan counts calls of this method.
    const bool diskFull = FaultDue(m_faults, &CFileFaultPlan::shortWrite);
    if (diskFull) count /= 2;
    size_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(m_fd, at + done, count - done);
        if (put < 0 && errno == EINTR) continue;
        // What was written so far stays in the file.
        if (put <= 0) return false;
        done += static_cast<size_t>(put);
    }
    if (diskFull) errno = ENOSPC;
    return !diskFull;
}

bool CFile::Close() {
    // Closing twice is harmless: the second call finds no descriptor and succeeds.
    if (m_fd < 0) return true;
    const int result = ::close(m_fd);
    // Forgotten even when close failed, since the number may soon belong to another file and must
    // not be closed again.
    m_fd = -1;
    const bool forWrite = m_forWrite;
    m_forWrite = false;
    if (forWrite && FaultDue(m_faults, &CFileFaultPlan::failClose)) return false;
    return result == 0;
}

// The flags have no effect: rename replaces an existing target in any case, and it fails when the
// two names lie on different file systems.
bool MoveFileExA(const char* existingName, const char* newName, unsigned /*flags*/) {
    return std::rename(existingName, newName) == 0;
}

bool DeleteFileA(const char* fileName) { return ::unlink(fileName) == 0; }
