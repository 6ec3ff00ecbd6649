#pragma once
// Runs translated DSP code the way a sound process does: the text is translated and
// assembled for this build's target, every variable gets a slot in a zero-filled data
// block after the engine's part and its initial value, and the init code and the
// per-sample code (stages 1, 2 and 3) run between the entry and exit snippets.
#include "codegen/asm/text/AssembleCode.h"
#include "codegen/asm/image/CCodeImage.h"
#include "codegen/asm/run/CExecutableBuffer.h"
#include "codegen/asm/run/CompiledCodeCall.h"
#include "codegen/dsp/TranslateDspCode.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

class DspProgram {
public:
    // The engine's part of a data block.
    static constexpr int kEngineBytes = 12528;
    static constexpr int kSpareBytes = 4096;

    DspProgram() = default;
    DspProgram(const DspProgram&) = delete;
    DspProgram& operator=(const DspProgram&) = delete;
    ~DspProgram() { std::free(m_data); }

    // Empty on success, else what failed.
    std::string Build(const std::string& dsp)
    {
        const DspTranslation translation = TranslateDspCode(CString(dsp.c_str(), int(dsp.size())));
        m_text = translation.text.GetString();
        if (!translation.ok)
            return "translation failed at " + std::to_string(translation.errorPosition) + " " +
                   translation.message.GetString();
        int position = -1;
        m_image = AssembleCode(translation.text, kAsmBuildTarget, &position);
        if (m_image->IsFailed())
            return "assembly failed near: " + m_text.substr(size_t(position < 0 ? 0 : position), 80);
        int offset = kEngineBytes;
        for (int i = 0; i < m_image->GetVariableCount(); ++i) {
            CVar* var = m_image->GetVariable(i);
            m_image->SetVariableAddress(var->GetName(), offset);
            offset += int((var->SizeInBytes() + 15) / 16 * 16);
        }
        m_size = offset;
        // Room after the block, so that a test that fills variables with arbitrary
        // values never reads outside the allocation through an index.
        m_data = static_cast<BYTE*>(std::aligned_alloc(16, size_t(offset + kSpareBytes)));
        std::memset(m_data, 0, size_t(offset + kSpareBytes));
        for (int i = 0; i < m_image->GetVariableCount(); ++i) {
            for (int lane = 0; lane < 4; ++lane)
                m_image->GetVariable(i)->InitLane(nullptr, m_data, lane);
        }
        m_init = Link({0});
        m_process = Link({2, 1, 3});
        return m_init && m_process ? std::string() : "no executable memory";
    }

    void RunInit() { CallCompiledCode(m_init->Data(), 0, m_data); }
    void RunSample(int counter) { CallCompiledCode(m_process->Data(), counter, m_data); }

    template <class T> T* Lanes(const char* name)
    {
        CVar* var = m_image->FindVariable(name);
        return var ? reinterpret_cast<T*>(m_data + var->GetDataOffset()) : nullptr;
    }
    float* Float(const char* name) { return Lanes<float>(name); }
    double* Double(const char* name) { return Lanes<double>(name); }
    int32_t* Int(const char* name) { return Lanes<int32_t>(name); }
    const std::string& Text() const { return m_text; }
    const CCodeImage& Image() const { return *m_image; }
    BYTE* Data() { return m_data; }
    int Size() const { return m_size; }

private:
    static std::vector<BYTE> Snippet(const char* text)
    {
        auto image = AssembleCode(text, kAsmBuildTarget);
        const BYTE* bytes = image->GetSectionData(1);
        return std::vector<BYTE>(bytes, bytes + image->GetSectionSize(1));
    }

    std::unique_ptr<CExecutableBuffer> Link(std::initializer_list<int> sections)
    {
        std::vector<BYTE> code =
            Snippet(kAsmBuildTarget == 2 ? "push rbp;mov rbp,rdx;movaps [rbp+4208],xmm6;"
                                           "movaps [rbp+4224],xmm7;"
                                         : "push rbp;mov rbp,rdx;");
        for (int section : sections) {
            const BYTE* bytes = m_image->GetSectionData(section);
            code.insert(code.end(), bytes, bytes + m_image->GetSectionSize(section));
        }
        const std::vector<BYTE> exit =
            Snippet(kAsmBuildTarget == 2 ? "movaps xmm6,[rbp+4208];movaps xmm7,[rbp+4224];"
                                           "pop rbp;ret;"
                                         : "pop rbp;ret;");
        code.insert(code.end(), exit.begin(), exit.end());
        auto buffer = CExecutableBuffer::Create(int(code.size()));
        if (!buffer)
            return nullptr;
        std::memcpy(buffer->Data(), code.data(), code.size());
        return buffer->Seal() ? std::move(buffer) : nullptr;
    }

    std::string m_text;
    std::unique_ptr<CCodeImage> m_image;
    BYTE* m_data = nullptr;
    int m_size = 0;
    std::unique_ptr<CExecutableBuffer> m_init;
    std::unique_ptr<CExecutableBuffer> m_process;
};
