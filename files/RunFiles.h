// The files one run reads and writes, told apart by what they are on disk
// rather than by how they are spelled: "X.png", "./X.png", a hard link and a
// link to it are one file. A run never writes over one of its inputs, and
// never writes one file for two different inputs.
#pragma once

#include <sys/types.h>

#include <compare>
#include <map>
#include <string>
#include <utility>
#include <vector>

// What a name stands for on disk: the device and inode of an existing file
// (links followed), else the absolute path with its folders resolved.
struct FileKey {
    dev_t device = 0;
    ino_t inode = 0;
    std::string path;  // only for a name where no file is
    auto operator<=>(const FileKey&) const = default;
};

FileKey KeyOfFile(const std::string& name);

// What an output would be written over.
struct FileClash {
    enum class With { Nothing, Input, Output };
    With with = With::Nothing;
    int input = -1;  // the input, or the input the earlier output was written for
};

class RunFiles {
   public:
    explicit RunFiles(const std::vector<std::string>& inputs);

    // Whether name may be written as an output of input number source: not
    // when it is one of the run's inputs, nor a file the run wrote for
    // another input. An input named twice writes its outputs again.
    FileClash Claim(const std::string& name, int source);
    // name was written as an output of input number source.
    void Record(const std::string& name, int source);

   private:
    using FileId = std::pair<dev_t, ino_t>;
    std::vector<int> m_firstSame;        // for each input, the first input that is the same file
    std::map<FileKey, int> m_inputOf;    // an input's file and the first input naming it
    std::map<FileId, int> m_writtenFor;  // a written file and the input it was written for
};
