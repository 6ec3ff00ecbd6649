/*
 * Maps private pages for compiled code and flips them between writable and executable with
 * mprotect, m_executable tracking which state holds. The range is registered on construction and
 * withdrawn on destruction.
 */
#include "codegen/asm/run/CExecutableBuffer.h"

#include "codegen/asm/run/CodeRangeRegistry.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

size_t PageRounded(size_t size)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // With 4096-byte pages, 1 gives 4096 and 4097 gives 8192.
    return (size + page - 1) / page * page;
}

} // namespace

std::unique_ptr<CExecutableBuffer> CExecutableBuffer::Create(int size)
{
    if (size < 1)
        size = 1;
    const size_t mapped = PageRounded(size_t(size));
    void* data = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        return nullptr;
    return std::unique_ptr<CExecutableBuffer>(new CExecutableBuffer(static_cast<BYTE*>(data), size, mapped));
}

CExecutableBuffer::CExecutableBuffer(BYTE* data, int size, size_t mapped)
    : m_data(data), m_size(size), m_mapped(mapped), m_registration(RegisterCodeRange(data, size))
{
}

CExecutableBuffer::~CExecutableBuffer()
{
    // Withdrawn before unmapping, since the system may hand the same addresses out again while a
    // lookup still finds them here.
    UnregisterCodeRange(m_registration);
    munmap(m_data, m_mapped);
}

bool CExecutableBuffer::BeginWrite()
{
    if (!m_executable)
        return true;
    // On failure m_executable keeps its value, so a later call tries again.
    if (mprotect(m_data, m_mapped, PROT_READ | PROT_WRITE) != 0)
        return false;
    m_executable = false;
    return true;
}

bool CExecutableBuffer::Seal()
{
    if (m_executable)
        return true;
    if (mprotect(m_data, m_mapped, PROT_READ | PROT_EXEC) != 0)
        return false;
    m_executable = true;
    return true;
}
