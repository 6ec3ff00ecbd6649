/*
 * Builds toolbox files field by field in memory and takes them apart again, so that a test can
 * state the exact bytes it means. ModuleFileBytes appends each value and returns itself, which
 * lets calls be chained in file order, and moves the whole vector to and from disk.
 * ModuleFileReader walks such a vector with a single offset that each read moves forward, and
 * throws where a read would pass the end.
 */
#pragma once
// Files of the toolbox written and read byte by byte, in the archive's little-endian
// form with short strings (a length byte, then the bytes).
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

struct ModuleFileBytes {
    std::vector<uint8_t> bytes;

    ModuleFileBytes& U8(uint8_t value)
    {
        bytes.push_back(value);
        return *this;
    }
    // The value's bytes are copied in the machine's own order, which is the archive's form on a
    // little-endian machine.
    ModuleFileBytes& I16(int16_t value) { return Raw(&value, 2); }
    ModuleFileBytes& I32(int32_t value) { return Raw(&value, 4); }
    ModuleFileBytes& F32(float value) { return Raw(&value, 4); }
    ModuleFileBytes& Str(const std::string& text)
    {
        // The longest text is 254 bytes: in an MFC archive a length byte of 255 announces a longer
        // form.
        if (text.size() >= 255)
            throw std::logic_error("short strings only");
        U8(uint8_t(text.size()));
        return Raw(text.data(), text.size());
    }
    ModuleFileBytes& Raw(const void* data, size_t size)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
        return *this;
    }

    void WriteTo(const std::string& path) const
    {
        // Earlier contents are replaced, so a test may write the same path again and again.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static ModuleFileBytes ReadFrom(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        ModuleFileBytes file;
        // Stream buffer iterators skip no whitespace, so every byte value survives. A file that
        // cannot be opened gives an empty vector.
        file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return file;
    }
};

class ModuleFileReader {
public:
    explicit ModuleFileReader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}

    uint8_t U8() { return Take<uint8_t>(); }
    int16_t I16() { return Take<int16_t>(); }
    int32_t I32() { return Take<int32_t>(); }
    float F32() { return Take<float>(); }
    std::string Str()
    {
        const size_t length = U8();
        Need(length);
        std::string text(m_bytes.begin() + std::ptrdiff_t(m_at), m_bytes.begin() + std::ptrdiff_t(m_at + length));
        m_at += length;
        return text;
    }
    size_t Offset() const { return m_at; }
    bool AtEnd() const { return m_at == m_bytes.size(); }

    // Where the body of a current-version module file begins.
    static size_t HeaderLength(const std::vector<uint8_t>& bytes)
    {
        // The reads follow the file's field order. A header with the name "Now", no block, no
        // types, empty texts and no tags is 32 bytes long.
        ModuleFileReader r(bytes);
        r.I16();
        r.Str();
        r.Skip(size_t(r.I32()));
        // The block states its length in bytes, the connector types their number, hence the factor
        // of four.
        r.Skip(size_t(r.I32()) * 4);
        r.U8();
        r.Str();
        r.Str();
        r.I16();
        r.U8();
        r.F32();
        r.F32();
        for (int32_t tags = r.I32(); tags > 0; --tags)
            r.Str();
        return r.Offset();
    }

private:
    template <class T> T Take()
    {
        // The check comes before the copy and before the offset moves, so a failed read leaves the
        // reader where it was.
        Need(sizeof(T));
        T value;
        // Copied and not cast, because a value may begin at any offset, aligned or not.
        std::memcpy(&value, m_bytes.data() + m_at, sizeof(T));
        m_at += sizeof(T);
        return value;
    }
    void Skip(size_t count)
    {
        Need(count);
        m_at += count;
    }
    void Need(size_t count) const
    {
        if (m_at + count > m_bytes.size())
            throw std::out_of_range("past the end of the file");
    }

    // Kept by reference: the vector must outlive the reader.
    const std::vector<uint8_t>& m_bytes;
    size_t m_at = 0;
};
