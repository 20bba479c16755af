#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <memory>

namespace kv::json {

// A file's bytes mapped read-only, with kRoomAfter readable bytes after them: the one-pass reader
// (one_pass_reader.h) reads them where they stand, with no copy made into fresh memory (the pages are those the system keeps the file in).
// The file must not shrink meanwhile: lists are kept by writing a new file and renaming it over the
// old one, which leaves a mapping of the old one whole.
class MappedFile {
public:
    static constexpr std::size_t kRoomAfter = 64;

    // Nothing when the file cannot be mapped (missing, empty, not a plain file).
    static std::unique_ptr<MappedFile> open(const QString& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // The file's bytes, over the mapping: valid while it lives.
    QByteArray bytes() const;

private:
    MappedFile(char* region, std::size_t length, std::size_t size)
        : region_(region), length_(length), size_(size) {}

    char* region_;
    std::size_t length_;  // the whole mapping, the room after the bytes included
    std::size_t size_;
};

// Whether `size` bytes at `data` lie in a MappedFile alive, with `room` readable bytes after them.
bool inMappedFile(const char* data, std::size_t size, std::size_t room);

}  // namespace kv::json
