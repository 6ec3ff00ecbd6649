/*
 * Runs assembler text through one process-wide compiler and grammar, and turns the result into a
 * code image. AssembleCode opens the compiler on a new image, parses, patches the label jumps and
 * closes the compiler again; ParseAssemblerText does the parsing, for the outer text and for texts
 * nested in it. The compiler, the grammar and the error position are shared, so the entry points
 * hold AsmLock while they use them.
 */
#include "codegen/asm/text/AssembleCode.h"

#include "codegen/asm/text/AsmGrammer.h"
#include "codegen/asm/text/CAsmEncoder.h"
#include "platform/win/DebugLog.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>

namespace {

std::mutex g_asmMutex;
thread_local int t_lockDepth = 0;

// Takes the assembler's lock unless this thread already holds it.
class AsmLock {
public:
    AsmLock()
    {
        // A std::mutex must not be locked twice by one thread, so only the step from depth 0 to 1
        // locks it; AssembleCode calling ParseAssemblerText just counts on to 2.
        if (t_lockDepth++ == 0)
            g_asmMutex.lock();
    }
    ~AsmLock()
    {
        if (--t_lockDepth == 0)
            g_asmMutex.unlock();
    }
    AsmLock(const AsmLock&) = delete;
    AsmLock& operator=(const AsmLock&) = delete;
};

// CORVANE_ASM_REGISTER_REUSE=0 in the environment assembles every instruction as
// written, so that a product can be rendered both ways by the test host.
bool RegisterReuseFromEnvironment()
{
    const char* flag = std::getenv("CORVANE_ASM_REGISTER_REUSE");
    // Only the exact text "0" switches reuse off; an unset or empty variable leaves it on.
    return !(flag && std::strcmp(flag, "0") == 0);
}

// Only touched under the lock. Matched instructions go to the encoders.
CAsmCompiler& Compiler()
{
    static CAsmCompiler compiler;
    // Runs once, on the first call, so a sink or setting installed later is not overwritten by
    // these defaults.
    static const bool encoding = (compiler.SetSink(&GetAsmEncoder()),
                                  compiler.SetRegisterReuse(RegisterReuseFromEnvironment()), true);
    (void)encoding;
    return compiler;
}

const AsmGrammer<CAsmCompiler>& Grammar()
{
    static const AsmGrammer<CAsmCompiler> grammar(Compiler());
    return grammar;
}

int g_errorPosition = -1;

// Pairs EnterText with LeaveText even when an action throws, which keeps the compiler's text depth
// right for the next parse.
class TextScope {
public:
    TextScope(CAsmCompiler& c, const char* text, size_t length) : m_c(c) { m_c.EnterText(text, length); }
    ~TextScope() { m_c.LeaveText(); }
    TextScope(const TextScope&) = delete;
    TextScope& operator=(const TextScope&) = delete;

private:
    CAsmCompiler& m_c;
};

void Report(const CString& text)
{
    OutputDebugStringA(text.GetString());
}

} // namespace

void ResetAssemblerParseState()
{
    AsmLock lock;
    g_errorPosition = -1;
    Compiler().ResetParseState();
}

bool ParseAssemblerText(const CString& text, bool nested)
{
    AsmLock lock;
    CAsmCompiler& compiler = Compiler();
    if (!compiler.GetImage())
        return false;
    if (!nested)
        ResetAssemblerParseState();
    const char* first = text.GetString();
    const char* last = first + text.GetLength();
    const char* stop = first;
    bool parsed = false;
    {
        TextScope scope(compiler, first, size_t(last - first));
        parsed = Grammar().Parse(first, last, stop);
    }
    if (!nested)
        ResetAssemblerParseState();
    if (parsed)
        return true;
    Report("ASM Code Error near: " + CString(stop, int(last - stop)) + "\r\n");
    // Stored only after the second reset, which would put it back to -1. A parse that stops at the
    // 13th character stores 12.
    if (!nested)
        g_errorPosition = int(stop - first);
    return false;
}

std::unique_ptr<CCodeImage> AssembleCode(const CString& text, int targetMask, int* errorPosition)
{
    AsmLock lock;
    auto image = std::make_unique<CCodeImage>();
    image->SetTargetMask(targetMask);
    CAsmCompiler& compiler = Compiler();
    int position = -1;
    bool ok = false;
    if (compiler.GetImage()) {
        // An assembly of its own from inside a running one would overwrite its state.
        Report("ASM Code Error: assembly started inside an assembly\r\n");
    } else {
        compiler.Begin(image.get());
        try {
            ok = ParseAssemblerText(text, false);
            position = g_errorPosition;
            CAsmCompiler::AsmLabel missing;
            if (ok && !compiler.ResolveLabels(missing)) {
                ok = false;
                // Is -1 when the jump stands in a nested text, whose offsets mean nothing in the
                // outer one.
                position = missing.textOffset;
                Report("ASM Code Error: undefined label " + missing.name + "\r\n");
            }
        } catch (const std::exception& e) {
            ok = false;
            // The exception skipped the reset that ParseAssemblerText makes after parsing.
            ResetAssemblerParseState();
            Report(CString("ASM Code Error: ") + e.what() + "\r\n");
        } catch (...) {
            ok = false;
            ResetAssemblerParseState();
            Report("ASM Code Error: unknown failure\r\n");
        }
        // Reached on failure too: it drops the compiler's pointer to the image, without which the
        // next assembly would be refused as nested.
        compiler.End();
    }
    if (!ok) {
        image->Reset();
        image->SetFailed(true);
    }
    if (errorPosition)
        *errorPosition = ok ? -1 : position;
    return image;
}

IAsmInstructionSink* SetAsmInstructionSink(IAsmInstructionSink* sink)
{
    AsmLock lock;
    IAsmInstructionSink* previous = Compiler().GetSink();
    Compiler().SetSink(sink);
    return previous;
}

bool SetAsmRegisterReuse(bool enabled)
{
    AsmLock lock;
    const bool previous = Compiler().GetRegisterReuse();
    Compiler().SetRegisterReuse(enabled);
    return previous;
}
