#pragma once
// The measurement-board components of the 32-bit deliverables: CInstMCDAQ1208FS (type
// 1025), CInstMCDAQ1608FS (1031) and CInstMCDAQUSBTEMP (1073), each owning one board.
// Every 10 ms on the UI thread each polls its board and fires each output whose value
// changed (status first, from the previous poll). A configuration text sets directions,
// channel mode, ranges and scales, and the connectors of lines and channels not in use
// take the grey types. Every library call runs on the UI thread: board number, writes,
// counter resets and configurations that triggers bring from any thread are queued and
// carried out there in order; the getters read the board's atomic values on any thread.
#include "components/x86/daq/CMCDAQBoard.h"
#include "components/x86/daq/DaqCommandQueue.h"
#include "components/x86/daq/DaqConfig.h"
#include "engine/events/CInstIOComponentBase.h"
#include "engine/events/UiThreadRequest.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <mutex>
#include <span>
#include <string>

class CInstMCDAQ : public CInstIOComponentTickerBase, private IUiThreadRequestOwner {
public:
    // What differs between the three boards' connector lists.
    struct Layout {
        DaqBoardKind kind;
        int lines;            // digital lines
        int16_t firstBitIn;   // the input that writes line 0
        int16_t counterOut;   // -1: no counter
        int16_t counterReset; // -1: no counter
        unsigned nameId;
        unsigned descriptionId;
        // The board's terminal numbers the face shows, from this row on (row k lines up
        // with output 1 + k).
        int firstNumberedRow;
        std::span<const int> terminals;
    };
    static constexpr int16_t kFirstAnalogOut = 1;

    ~CInstMCDAQ() override;

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void OnAttach() override;
    void OnRemove() override;
    void OnReinsert() override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void Tick() override;
    // The body, then the terminal numbers beside the rows (and the 1208FS's bars over
    // the connectors not in use).
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;

    int32_t Status() const { return m_status.load(std::memory_order_relaxed); }
    virtual const CMCDAQBoard& GetBoard() const = 0;

protected:
    CInstMCDAQ(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y, const Layout& layout);

    virtual CMCDAQBoard& BoardObject() = 0;
    // The configuration the board holds now, for a text to start from.
    virtual DaqConfig CurrentConfig() const = 0;
    // Configures the board; true when the connectors must follow.
    virtual bool Configure(const DaqConfig& config) = 0;
    virtual bool IsLineInput(int line) const = 0;
    // Whether a tick compares line i (the lines of output ports read 0 on the 1208FS).
    virtual bool PublishesLine(int line) const = 0;
    // Types of the analog outputs after a configuration; nothing by default.
    virtual void RetypeAnalogOutputs() {}
    virtual void WriteAnalogOutput(int /*channel*/, int /*value*/) {}
    // The rows whose connectors stand unused: true with the side (right: the outputs').
    virtual bool UnusedSide(int /*row*/, bool& /*right*/) const { return false; }

    void Fire(int output, CallId id);
    void SetOutputType(int output, int type);
    // Called first by each board's destructor: nothing queued reaches the board after.
    void Retire();

private:
    void RunUiRequest() override;
    void Post(const DaqCommand& command);
    void Carry(const DaqCommand& command);
    void ApplyConfig(const std::string& text);
    void DrawFaceMarks(Gdiplus::Graphics& graphics, float x, float y, float zoom);
    void RetypeLines();
    void PublishChannel(int channel, CallId id);
    void PublishLine(int line, CallId id);

    const Layout& m_layout;
    std::array<uint8_t, CMCDAQBoard::kLines> m_prevDigital{};
    std::array<float, CMCDAQBoard::kChannels> m_prevAnalog{};
    int32_t m_prevCounter = 0;
    std::atomic<int32_t> m_status{0};
    DaqCommandQueue m_commands;
    // The texts of posted configurations, in their commands' order.
    std::mutex m_textLock;
    std::deque<std::string> m_texts;
    UiThreadRequest m_request;
};

class CInstMCDAQ1208FS final : public CInstMCDAQ {
public:
    CInstMCDAQ1208FS(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstMCDAQ1208FS() override;

    const CMCDAQBoard1208FS& GetBoard() const override { return m_board; }

private:
    CMCDAQBoard& BoardObject() override { return m_board; }
    DaqConfig CurrentConfig() const override;
    bool Configure(const DaqConfig& config) override;
    bool IsLineInput(int line) const override;
    bool PublishesLine(int) const override { return true; }
    void RetypeAnalogOutputs() override;
    void WriteAnalogOutput(int channel, int value) override { m_board.WriteAnalogOutput(channel, value); }
    bool UnusedSide(int row, bool& right) const override;

    CMCDAQBoard1208FS m_board;
};

class CInstMCDAQ1608FS final : public CInstMCDAQ {
public:
    CInstMCDAQ1608FS(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstMCDAQ1608FS() override;

    const CMCDAQBoard1608FS& GetBoard() const override { return m_board; }

private:
    CMCDAQBoard& BoardObject() override { return m_board; }
    DaqConfig CurrentConfig() const override;
    bool Configure(const DaqConfig& config) override;
    bool IsLineInput(int line) const override { return m_board.BitIn()[size_t(line)]; }
    bool PublishesLine(int line) const override { return IsLineInput(line); }

    CMCDAQBoard1608FS m_board;
};

class CInstMCDAQUSBTEMP final : public CInstMCDAQ {
public:
    CInstMCDAQUSBTEMP(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstMCDAQUSBTEMP() override;

    const CMCDAQBoardUSBTEMP& GetBoard() const override { return m_board; }

private:
    CMCDAQBoard& BoardObject() override { return m_board; }
    DaqConfig CurrentConfig() const override;
    bool Configure(const DaqConfig& config) override;
    bool IsLineInput(int line) const override { return m_board.BitIn()[size_t(line)]; }
    bool PublishesLine(int line) const override { return IsLineInput(line); }

    CMCDAQBoardUSBTEMP m_board;
};
