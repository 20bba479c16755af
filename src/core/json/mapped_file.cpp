#include "core/json/mapped_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

namespace kv::json {

namespace {

// The mappings alive, as their start and whole length: bytes that lie in one have room after them.
std::mutex mappingsLock;
std::vector<std::pair<const char*, std::size_t>> mappings;

}  // namespace

std::unique_ptr<MappedFile> MappedFile::open(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
                       static_cast<std::uint64_t>(st.st_size) <
                           static_cast<std::uint64_t>(std::numeric_limits<qsizetype>::max()) - kRoomAfter;
    if (!plain) {
        ::close(fd);
        return nullptr;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t length = (size + kRoomAfter + page - 1) / page * page;
    // Room for the bytes and the padding (pages of zeros, never written), then the file over its
    // start, its pages mapped at once rather than one fault at a time.
    void* region = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED) {
        ::close(fd);
        return nullptr;
    }
    void* file = ::mmap(region, size, PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (file == MAP_FAILED) {
        ::munmap(region, length);
        return nullptr;
    }
    auto* start = static_cast<char*>(region);
    {
        const std::lock_guard lock(mappingsLock);
        mappings.emplace_back(start, length);
    }
    return std::unique_ptr<MappedFile>(new MappedFile(start, length, size));
}

MappedFile::~MappedFile() {
    {
        const std::lock_guard lock(mappingsLock);
        std::erase(mappings, std::make_pair(static_cast<const char*>(region_), length_));
    }
    ::munmap(region_, length_);
}

QByteArray MappedFile::bytes() const {
    return QByteArray::fromRawData(region_, static_cast<qsizetype>(size_));
}

bool inMappedFile(const char* data, std::size_t size, std::size_t room) {
    const std::lock_guard lock(mappingsLock);
    return std::any_of(mappings.begin(), mappings.end(), [&](const auto& m) {
        const auto [start, length] = m;
        return data >= start && data < start + length &&
               size + room <= length - static_cast<std::size_t>(data - start);
    });
}

}  // namespace kv::json
