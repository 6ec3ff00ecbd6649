// Random tails after a fixed head, read as an appended archive: the reader must never
// crash, read outside the file or allocate more than the file holds. When the first byte
// is odd the magic is appended, so that the directory walk is reached at once.
#include "shell/CEmbeddedArchiveReader.h"

#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int fd = memfd_create("corvane-fuzz-archive", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0)
        return 0;
    static const char head[] = "\x7f" "ELF template head";
    if (write(fd, head, sizeof head) != ssize_t(sizeof head) ||
        (size > 0 && write(fd, data, size) != ssize_t(size)))
        return 0;
    if (size > 0 && (data[0] & 1) && write(fd, "QXLR", 4) != 4)
        return 0;
    CEmbeddedArchiveReader reader(path.c_str());
    for (auto& file : reader.MemoryFiles())
        (void)file->GetLength();
    return 0;
}
