#pragma once
// Helpers of the assembler tests: a capture of the debug log, an instruction sink that
// records what the grammar dispatched (and writes just enough bytes for sections and
// labels to be checked), and archives in memory.
#include "codegen/asm/text/AssembleCode.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win/DebugLog.h"

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class DebugLogCapture {
public:
    DebugLogCapture()
    {
        m_previous = SetDebugLogHook([this](const char* text) { m_text += text; });
    }
    ~DebugLogCapture() { SetDebugLogHook(m_previous); }
    DebugLogCapture(const DebugLogCapture&) = delete;
    DebugLogCapture& operator=(const DebugLogCapture&) = delete;
    const std::string& Text() const { return m_text; }

private:
    DebugLogHook m_previous;
    std::string m_text;
};

// What the sink saw of one instruction.
struct RecordedInstruction {
    const AsmInstruction* row;
    CAsmOperandState ops;
    int section;
};

// Records every dispatched instruction in place of the encoders. Rows of the fixed and
// label families also write their opcode bytes (and a label's placeholder), so that
// sections and the label pass can be observed on their own. An optional hook runs for
// each instruction.
class RecordingSink : public IAsmInstructionSink {
public:
    RecordingSink() { m_previous = SetAsmInstructionSink(this); }
    ~RecordingSink() override { SetAsmInstructionSink(m_previous); }
    RecordingSink(const RecordingSink&) = delete;
    RecordingSink& operator=(const RecordingSink&) = delete;

    void OnInstruction(CAsmCompiler& compiler, const AsmInstruction& row) override
    {
        CCodeImage& image = compiler.Image();
        records.push_back({&row, compiler.Operands(), image.GetSection()});
        if (row.encoding == AsmEncoding::Fixed || row.encoding == AsmEncoding::OpLabel) {
            for (int i = 0; i < row.opcodeLength; ++i)
                image.EmitByte(row.opcode[i]);
        }
        if (row.encoding == AsmEncoding::OpLabel)
            compiler.AddLabelUse();
        if (hook)
            hook(compiler, row);
    }

    std::vector<RecordedInstruction> records;
    std::function<void(CAsmCompiler&, const AsmInstruction&)> hook;

private:
    IAsmInstructionSink* m_previous = nullptr;
};

// Bytes written by `store`, for reading back or comparing.
template <class Store> std::vector<BYTE> StoreToBytes(Store store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    const size_t size = size_t(file.GetLength());
    std::vector<BYTE> bytes(size);
    file.SeekToBegin();
    if (size)
        file.Read(bytes.data(), UINT(size));
    return bytes;
}

// A loading archive over a copy of `bytes`, alive as long as this object.
class LoadArchive {
public:
    explicit LoadArchive(std::vector<BYTE> bytes)
        : m_bytes(std::move(bytes)),
          m_file(m_bytes.empty() ? nullptr : m_bytes.data(), UINT(m_bytes.size())),
          m_ar(&m_file, CArchive::load)
    {
    }
    CArchive& ar() { return m_ar; }

private:
    std::vector<BYTE> m_bytes;
    CMemFile m_file;
    CArchive m_ar;
};

// Little-endian bytes of hand-made records.
class ByteWriter {
public:
    ByteWriter& u8(int v)
    {
        bytes.push_back(BYTE(v));
        return *this;
    }
    ByteWriter& i16(int v) { return put(uint64_t(uint16_t(v)), 2); }
    ByteWriter& i32(int64_t v) { return put(uint64_t(uint32_t(v)), 4); }
    ByteWriter& f32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return put(bits, 4);
    }
    ByteWriter& f64(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return put(bits, 8);
    }
    ByteWriter& str(const std::string& s)
    {
        u8(int(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    ByteWriter& raw(std::initializer_list<int> values)
    {
        for (int v : values)
            u8(v);
        return *this;
    }
    std::vector<BYTE> bytes;

private:
    ByteWriter& put(uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            bytes.push_back(BYTE(v >> (8 * i)));
        return *this;
    }
};
