#include "base/MemoryDll.h"

#include "platform/win/WinError.h"
#include "base/FileDescriptor.h"

#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

struct MemoryDllModule {
    void* handle = nullptr;
    // Held open while the library is loaded: the loader knows the library by the
    // descriptor's path, and a closed number could be reused for another image.
    int fd = -1;
    // The names the library exports, in dynamic-symbol order.
    std::vector<std::string> exports;
};

namespace {

thread_local int t_error = 0;

#if defined(__x86_64__)
constexpr unsigned char kElfClass = ELFCLASS64;
constexpr uint16_t kMachine = EM_X86_64;
#elif defined(__i386__)
constexpr unsigned char kElfClass = ELFCLASS32;
constexpr uint16_t kMachine = EM_386;
#else
#error "in-memory libraries: unknown machine"
#endif

using Ehdr = ElfW(Ehdr);
using Phdr = ElfW(Phdr);
using Dyn = ElfW(Dyn);
using Sym = ElfW(Sym);
using Addr = ElfW(Addr);

// A read-only view of the image that answers nothing outside its bytes.
class ImageView {
public:
    ImageView(const void* data, size_t size) : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}

    template <class T> bool Read(uint64_t offset, T& out) const
    {
        if (offset > m_size || m_size - offset < sizeof(T))
            return false;
        std::memcpy(&out, m_data + offset, sizeof(T));
        return true;
    }
    // A zero-terminated name at offset inside [begin, begin + length).
    bool Name(uint64_t begin, uint64_t length, uint64_t offset, std::string& out) const
    {
        if (offset >= length || begin > m_size || m_size - begin < length)
            return false;
        const auto* start = reinterpret_cast<const char*>(m_data + begin + offset);
        const void* end = std::memchr(start, 0, size_t(length - offset));
        if (!end)
            return false;
        out.assign(start, static_cast<const char*>(end));
        return true;
    }
    size_t Size() const { return m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
};

bool IsLoadableImage(const ImageView& image, Ehdr& header)
{
    if (!image.Read(0, header))
        return false;
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
           header.e_ident[EI_CLASS] == kElfClass && header.e_ident[EI_DATA] == ELFDATA2LSB &&
           header.e_type == ET_DYN && header.e_machine == kMachine &&
           header.e_phentsize == sizeof(Phdr);
}

bool WithinImage(const ImageView& image, uint64_t offset, uint64_t length)
{
    return offset <= image.Size() && length <= image.Size() - offset;
}

// The program headers, when every segment the loader maps from the file lies inside the
// image: the loader maps them without checking, and touching a page beyond the end of a
// memory file faults.
bool ReadSegments(const ImageView& image, const Ehdr& header, std::vector<Phdr>& segments)
{
    if (header.e_phnum == 0)
        return false;
    for (uint64_t i = 0; i < header.e_phnum; ++i) {
        Phdr seg{};
        if (!image.Read(header.e_phoff + i * sizeof(Phdr), seg))
            return false;
        if ((seg.p_type == PT_LOAD || seg.p_type == PT_DYNAMIC) &&
            !WithinImage(image, seg.p_offset, seg.p_filesz))
            return false;
        segments.push_back(seg);
    }
    return true;
}

// The file offset of a virtual address, through the loadable segments.
bool AddressToOffset(const std::vector<Phdr>& segments, uint64_t address, uint64_t& offset)
{
    for (const Phdr& seg : segments) {
        if (seg.p_type == PT_LOAD && address >= seg.p_vaddr &&
            address - seg.p_vaddr < seg.p_filesz) {
            offset = address - seg.p_vaddr + seg.p_offset;
            return true;
        }
    }
    return false;
}

// The number of dynamic symbols, from the GNU hash table: one past the last symbol that
// any bucket's chain reaches.
bool CountFromGnuHash(const ImageView& image, uint64_t table, uint64_t& count)
{
    uint32_t head[4];
    if (!image.Read(table, head))
        return false;
    const uint64_t buckets = head[0], symOffset = head[1], bloomWords = head[2];
    const uint64_t bucketBase = table + 16 + bloomWords * sizeof(Addr);
    uint64_t last = 0;
    for (uint64_t b = 0; b < buckets; ++b) {
        uint32_t index = 0;
        if (!image.Read(bucketBase + 4 * b, index))
            return false;
        last = std::max<uint64_t>(last, index);
    }
    if (last < symOffset) {
        count = symOffset;
        return true;
    }
    const uint64_t chainBase = bucketBase + 4 * buckets;
    for (uint64_t i = last;; ++i) {
        uint32_t hash = 0;
        if (!image.Read(chainBase + 4 * (i - symOffset), hash))
            return false;
        if (hash & 1) {
            count = i + 1;
            return true;
        }
    }
}

bool IsExported(const Sym& sym)
{
    const unsigned bind = ELF64_ST_BIND(sym.st_info);
    const unsigned type = ELF64_ST_TYPE(sym.st_info);
    const unsigned visibility = ELF64_ST_VISIBILITY(sym.st_other);
    return sym.st_shndx != SHN_UNDEF && sym.st_name != 0 &&
           (bind == STB_GLOBAL || bind == STB_WEAK || bind == STB_GNU_UNIQUE) &&
           (type == STT_FUNC || type == STT_OBJECT || type == STT_GNU_IFUNC ||
            type == STT_NOTYPE) &&
           (visibility == STV_DEFAULT || visibility == STV_PROTECTED);
}

// The exported names of the image's dynamic symbol table, in table order. Every field
// is checked against the buffer; a table that cannot be read gives no names.
std::vector<std::string> ReadExports(const ImageView& image, const std::vector<Phdr>& segments)
{
    std::vector<std::string> names;
    uint64_t symtab = 0, strtab = 0, strsz = 0, hash = 0, gnuHash = 0, syment = sizeof(Sym);
    bool haveSymtab = false, haveStrtab = false;
    for (const Phdr& seg : segments) {
        if (seg.p_type != PT_DYNAMIC)
            continue;
        for (uint64_t at = 0; at + sizeof(Dyn) <= seg.p_filesz; at += sizeof(Dyn)) {
            Dyn dyn{};
            if (!image.Read(seg.p_offset + at, dyn) || dyn.d_tag == DT_NULL)
                break;
            switch (dyn.d_tag) {
            case DT_SYMTAB: haveSymtab = AddressToOffset(segments, dyn.d_un.d_ptr, symtab); break;
            case DT_STRTAB: haveStrtab = AddressToOffset(segments, dyn.d_un.d_ptr, strtab); break;
            case DT_STRSZ: strsz = dyn.d_un.d_val; break;
            case DT_SYMENT: syment = dyn.d_un.d_val; break;
            case DT_HASH: AddressToOffset(segments, dyn.d_un.d_ptr, hash); break;
            case DT_GNU_HASH: AddressToOffset(segments, dyn.d_un.d_ptr, gnuHash); break;
            default: break;
            }
        }
    }
    if (!haveSymtab || !haveStrtab || syment != sizeof(Sym))
        return names;
    uint64_t count = 0;
    uint32_t chainCount = 0;
    if (hash && image.Read(hash + 4, chainCount))
        count = chainCount;
    else if (!gnuHash || !CountFromGnuHash(image, gnuHash, count))
        return names;
    // A damaged count cannot make the walk longer than the image.
    count = std::min<uint64_t>(count, image.Size() / sizeof(Sym));
    for (uint64_t i = 0; i < count; ++i) {
        Sym sym{};
        if (!image.Read(symtab + i * sizeof(Sym), sym))
            break;
        std::string name;
        if (IsExported(sym) && image.Name(strtab, strsz, sym.st_name, name))
            names.push_back(std::move(name));
    }
    return names;
}

std::string FdPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// Opens the library behind fd. The loader first matches a path against the names of the
// libraries it holds, so a descriptor number once used by a library that is still
// loaded gets a fresh number first. Answers the handle and the descriptor kept open.
void* OpenFromDescriptor(int& fd)
{
    std::vector<int> replaced;
    void* handle = nullptr;
    for (int attempt = 0; attempt < 64 && fd >= 0; ++attempt) {
        const std::string path = FdPath(fd);
        if (void* stale = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
            dlclose(stale);
            replaced.push_back(fd);
            fd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
            continue;
        }
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        break;
    }
    for (int old : replaced)
        close(old);
    return handle;
}

bool EqualNoCase(const std::string& a, const char* b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

int GetMemoryDllError()
{
    return t_error;
}

MemoryDllModule* LoadDllFromMemory(const void* image, size_t size)
{
    t_error = ERROR_SUCCESS;
    const ImageView view(image, image ? size : 0);
    Ehdr header{};
    std::vector<Phdr> segments;
    if (!IsLoadableImage(view, header) || !ReadSegments(view, header, segments)) {
        t_error = ERROR_BAD_EXE_FORMAT;
        return nullptr;
    }
    auto module = std::make_unique<MemoryDllModule>();
    module->exports = ReadExports(view, segments);
    module->fd = memfd_create("corvane-embedded", MFD_CLOEXEC);
    if (module->fd < 0 || !WriteFully(module->fd, image, size)) {
        t_error = ERROR_OUTOFMEMORY;
        FreeDllFromMemory(module.release());
        return nullptr;
    }
    module->handle = OpenFromDescriptor(module->fd);
    if (!module->handle) {
        t_error = ERROR_DLL_INIT_FAILED;
        FreeDllFromMemory(module.release());
        return nullptr;
    }
    return module.release();
}

void* GetMemoryDllProc(MemoryDllModule* module, const char* name)
{
    t_error = ERROR_SUCCESS;
    if (module && name) {
        for (const std::string& exported : module->exports) {
            if (!EqualNoCase(exported, name))
                continue;
            if (void* address = dlsym(module->handle, exported.c_str()))
                return address;
            break;
        }
    }
    t_error = ERROR_PROC_NOT_FOUND;
    return nullptr;
}

void FreeDllFromMemory(MemoryDllModule* module)
{
    if (!module)
        return;
    if (module->handle)
        dlclose(module->handle);
    if (module->fd >= 0)
        close(module->fd);
    delete module;
}
