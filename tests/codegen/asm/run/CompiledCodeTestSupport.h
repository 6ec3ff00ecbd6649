#pragma once
// Helpers of the tests that run compiled code: an aligned data block, and code built as
// the engine builds it (frame entry, the parts, frame exit) in an executable buffer,
// per sample or written as a run of samples.
#include "codegen/asm/text/AssembleCode.h"
#include "codegen/asm/run/CExecutableBuffer.h"
#include "codegen/asm/run/CompiledCodeCall.h"
#include "codegen/asm/run/SampleRunCode.h"
#include "codegen/asm/text/SnippetCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// A zero-filled data block, 16-byte aligned, with room past the engine's fields.
class TestDataBlock {
public:
    static constexpr int kSize = 16384;
    TestDataBlock() : m_data(static_cast<BYTE*>(std::aligned_alloc(16, kSize)))
    {
        std::memset(m_data, 0, kSize);
    }
    ~TestDataBlock() { std::free(m_data); }
    TestDataBlock(const TestDataBlock&) = delete;
    TestDataBlock& operator=(const TestDataBlock&) = delete;

    BYTE* Data() { return m_data; }
    template <class T>
    T* At(int offset)
    {
        return reinterpret_cast<T*>(m_data + offset);
    }
    template <class T>
    void Set(int offset, std::initializer_list<T> values)
    {
        std::memcpy(m_data + offset, values.begin(), values.size() * sizeof(T));
    }
    template <class T>
    std::vector<T> Get(int offset, int count)
    {
        return std::vector<T>(At<T>(offset), At<T>(offset) + count);
    }

private:
    BYTE* m_data;
};

// Section 1 of each part between the frame entry and exit, sealed for running; with
// AsSampleRun written as a run of samples (x86-64 only), for RunCompiledSamples.
struct AsSampleRun {};

class TestCode {
public:
    TestCode(std::initializer_list<const CCodeImage*> parts, bool frame = true) { Build(parts, frame, false); }
    TestCode(std::initializer_list<const CCodeImage*> parts, AsSampleRun) { Build(parts, true, true); }

    void Run(TestDataBlock& block, int sample = 0) const
    {
        CallCompiledCode(m_buffer->Data(), sample, block.Data());
    }
    const BYTE* Data() const { return m_buffer->Data(); }
    int Size() const { return m_buffer->Size(); }
    // Points a run at this code, written AsSampleRun; without `twoChannelLoop` the run
    // takes the first loop whatever its channels.
    void Into(CompiledSampleRun& run, bool twoChannelLoop = true) const
    {
        run.code = Data();
        run.twoChannelCode = twoChannelLoop ? Data() + m_layout.twoChannelLoop : nullptr;
    }

private:
    void Build(std::initializer_list<const CCodeImage*> parts, bool frame, bool asRun)
    {
        std::vector<BYTE> code;
        const auto append = [&](const CCodeImage* image) {
            ASSERT_NE(image, nullptr);
            ASSERT_FALSE(image->IsFailed());
            const BYTE* data = image->GetSectionData(1);
            code.insert(code.end(), data, data + image->GetSectionSize(1));
        };
        if (frame)
            append(GetBuiltInCodeSnippet(asFrameEntry));
        SampleRunBody body;
        body.start = int(code.size());
        for (const CCodeImage* part : parts)
            append(part);
        body.end = int(code.size());
        if (frame)
            append(GetBuiltInCodeSnippet(asFrameExit));
        body.length = int(code.size());
#if defined(__x86_64__)
        if (asRun) {
            std::vector<BYTE> run(size_t(SampleRunCodeSize(body.length)));
            m_layout = WriteSampleRunCode(code.data(), body, run.data());
            run.resize(size_t(m_layout.length));
            code = std::move(run);
        }
#else
        ASSERT_FALSE(asRun);
#endif
        m_buffer = CExecutableBuffer::Create(int(code.size()));
        ASSERT_NE(m_buffer, nullptr);
        std::memcpy(m_buffer->Data(), code.data(), code.size());
        ASSERT_TRUE(m_buffer->Seal());
    }

    std::unique_ptr<CExecutableBuffer> m_buffer;
    SampleRunLayout m_layout;
};

// A text assembled for this build's target.
inline std::unique_ptr<CCodeImage> Assembled(const char* text)
{
    auto image = AssembleCode(text, kAsmBuildTarget);
    EXPECT_FALSE(image->IsFailed()) << text;
    return image;
}
