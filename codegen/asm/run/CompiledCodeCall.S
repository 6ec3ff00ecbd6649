// CallCompiledCode(code, sampleCounter, dataBlock): see CompiledCodeCall.h.
        .intel_syntax noprefix
        .text
#if defined(__x86_64__)
// Saves every general register compiled code may change and the caller relies on, and
// sets the code's x87 control word: the caller's word at [rsp], the code's at [rsp+2];
// the stack stays 16-byte aligned at every call.
        .macro ENTER_COMPILED_CODE
        push    rbp
        .cfi_adjust_cfa_offset 8
        .cfi_rel_offset rbp, 0
        push    rbx
        .cfi_adjust_cfa_offset 8
        .cfi_rel_offset rbx, 0
        push    r12
        .cfi_adjust_cfa_offset 8
        .cfi_rel_offset r12, 0
        push    r13
        .cfi_adjust_cfa_offset 8
        .cfi_rel_offset r13, 0
        push    r14
        .cfi_adjust_cfa_offset 8
        .cfi_rel_offset r14, 0
        push    r15
        .cfi_adjust_cfa_offset 8
        .cfi_rel_offset r15, 0
        push    rsi
        .cfi_adjust_cfa_offset 8
        push    rdi
        .cfi_adjust_cfa_offset 8
        sub     rsp, 8
        .cfi_adjust_cfa_offset 8
        fnstcw  word ptr [rsp]
        mov     word ptr [rsp+2], 0x27F
        fldcw   word ptr [rsp+2]
        .endm

// Puts back the caller's control word and registers.
        .macro LEAVE_COMPILED_CODE
        fldcw   word ptr [rsp]
        add     rsp, 8
        .cfi_adjust_cfa_offset -8
        pop     rdi
        .cfi_adjust_cfa_offset -8
        pop     rsi
        .cfi_adjust_cfa_offset -8
        pop     r15
        .cfi_adjust_cfa_offset -8
        pop     r14
        .cfi_adjust_cfa_offset -8
        pop     r13
        .cfi_adjust_cfa_offset -8
        pop     r12
        .cfi_adjust_cfa_offset -8
        pop     rbx
        .cfi_adjust_cfa_offset -8
        pop     rbp
        .cfi_adjust_cfa_offset -8
        .endm
#endif

        .globl  CallCompiledCode
        .hidden CallCompiledCode
        .type   CallCompiledCode, @function
        .p2align 4
#if defined(__x86_64__)
// code in rdi, sample counter in esi, data block in rdx.
CallCompiledCode:
        .cfi_startproc
        ENTER_COMPILED_CODE
        mov     rax, rdi
        mov     ecx, esi
        call    rax
        LEAVE_COMPILED_CODE
        ret
        .cfi_endproc
#elif defined(__i386__)
// The arguments on the stack; the code takes them fastcall-style in ecx and edx.
CallCompiledCode:
        .cfi_startproc
        push    ebp
        .cfi_adjust_cfa_offset 4
        .cfi_rel_offset ebp, 0
        push    ebx
        .cfi_adjust_cfa_offset 4
        .cfi_rel_offset ebx, 0
        push    esi
        .cfi_adjust_cfa_offset 4
        .cfi_rel_offset esi, 0
        push    edi
        .cfi_adjust_cfa_offset 4
        .cfi_rel_offset edi, 0
        sub     esp, 12
        .cfi_adjust_cfa_offset 12
        fnstcw  word ptr [esp]
        mov     word ptr [esp+2], 0x27F
        fldcw   word ptr [esp+2]
        mov     eax, [esp+32]
        mov     ecx, [esp+36]
        mov     edx, [esp+40]
        call    eax
        fldcw   word ptr [esp]
        add     esp, 12
        .cfi_adjust_cfa_offset -12
        pop     edi
        .cfi_adjust_cfa_offset -4
        pop     esi
        .cfi_adjust_cfa_offset -4
        pop     ebx
        .cfi_adjust_cfa_offset -4
        pop     ebp
        .cfi_adjust_cfa_offset -4
        ret
        .cfi_endproc
#else
#error "compiled code runs on x86 only"
#endif
        .size   CallCompiledCode, .-CallCompiledCode

#if defined(__x86_64__)
// CallCompiledCodeEach(code, dataBlock, next, context, sampleCounter): see
// CompiledCodeCall.h. The loop's state lives in r12 to r15, which compiled code cannot
// name and the callback keeps.
        .globl  CallCompiledCodeEach
        .hidden CallCompiledCodeEach
        .type   CallCompiledCodeEach, @function
        .p2align 4
CallCompiledCodeEach:
        .cfi_startproc
        ENTER_COMPILED_CODE
        mov     r12, rdi
        mov     r13, rsi
        mov     r14, rdx
        mov     r15, rcx
        mov     ecx, r8d
1:
        mov     rdx, r13
        call    r12
        mov     rdi, r15
        call    r14
        mov     ecx, eax
        test    rax, rax
        jns     1b
        LEAVE_COMPILED_CODE
        ret
        .cfi_endproc
        .size   CallCompiledCodeEach, .-CallCompiledCodeEach

// RunCompiledSamples(run): see CompiledCodeCall.h; the offsets are the struct's, which
// the header checks. The record stays in r12, the samples done in r13 and what the step
// needs of the channels in r14 and r15, which compiled code cannot name. The code is a
// run of samples (SampleRunCode.h): its own loop stores `done` before every sample, so
// that a fault finds it current, and calls the step chosen here between samples. A run of
// two channels written while the transport stands takes the code's second loop where it
// has one, whose step is its own.
        .globl  RunCompiledSamples
        .hidden RunCompiledSamples
        .type   RunCompiledSamples, @function
        .p2align 4
RunCompiledSamples:
        .cfi_startproc
        ENTER_COMPILED_CODE
        mov     r12, rdi
        mov     r13d, [r12+68]
        cmp     r13d, [r12+72]
        jge     9f
        mov     r14, [r12+16]
        movsxd  r15, dword ptr [r12+56]
        // The step's index: 1 to add, 2 while playing, 4 for two channels.
        xor     eax, eax
        cmp     byte ptr [r12+80], 0
        setne   al
        xor     ecx, ecx
        cmp     qword ptr [r12+32], 0
        setne   cl
        lea     eax, [rax+rcx*2]
        lea     rcx, [rip+SampleSteps]
        cmp     dword ptr [r12+104], 0
        je      0f
        // Four samples a pass: any number of channels, from r14 to r15, and the steps
        // that write four samples of each.
        lea     rcx, [rip+SampleGroupSteps]
        cmp     dword ptr [r12+104], 1
        je      6f
        // Two groups a pass: the channels twice, the early group's entry first.
        lea     rcx, [rip+SamplePairSteps]
6:
        cmp     dword ptr [r12+60], 4
        je      5f
        or      eax, 4
5:
        shl     r15, 4
        add     r15, r14
        mov     rdx, [r12+8]
        jmp     3f
0:
        cmp     r15d, 2
        jne     1f
        // Two channels: r15 is the sample's byte offset in both destinations.
        or      eax, 4
        mov     r15d, r13d
        imul    r15d, [r12+60]
        jmp     2f
1:
        // Any other number: the channels from r14 to r15.
        shl     r15, 4
        add     r15, r14
2:
        mov     rdx, [r12+8]
        cmp     eax, 4
        jne     3f
        cmp     qword ptr [r12+96], 0
        je      3f
        call    [r12+96]
        jmp     4f
3:
        movsxd  rax, dword ptr [rcx+rax*4]
        add     rax, rcx
        mov     [r12+88], rax
        call    [r12]
4:
        mov     [r12+68], r13d
9:
        LEAVE_COMPILED_CODE
        ret
        .cfi_endproc
        .size   RunCompiledSamples, .-RunCompiledSamples

// What a run does between two samples: each channel's value stored in (or added to) its
// destination at this sample's byte offset, `done` counted on and, while playing, the
// sample position and the musical position moved on, where the next sample's code
// reads them. Returns with the flags of `done` compared with `count`, which the code's
// loop tests. Two channels, the common case, have steps of their own: each channel's
// load is then an instruction of its own, and the processor's guess of what each waits
// on holds from sample to sample.
        .macro WRITE_CHANNEL add, at, offset
        mov     r10, [\at]
        mov     r11, [\at+8]
        .if \add
        movss   xmm0, dword ptr [r11+\offset]
        addss   xmm0, dword ptr [r10]
        .else
        movss   xmm0, dword ptr [r10]
        .endif
        movss   dword ptr [r11+\offset], xmm0
        .endm

// While playing, after `steps` samples: the musical position moved on by one step a
// sample (one addition each, as many samples apart would make them), then its float copy
// and the frame position of the next sample.
        .macro MOVE_POSITIONS steps
        mov     r8, [r12+32]
        movsd   xmm0, qword ptr [r8]
        .rept \steps
        addsd   xmm0, qword ptr [r12+48]
        .endr
        movsd   qword ptr [r8], xmm0
        cvtsd2ss xmm0, xmm0
        mov     r10, [r12+40]
        movss   dword ptr [r10], xmm0
        mov     eax, [r12+76]
        add     eax, r13d
        cvtsi2ss xmm0, eax
        mov     r10, [r12+24]
        movss   dword ptr [r10], xmm0
        .endm

        .macro STEP_BODY add, playing, two
        // The channels at this sample's byte offset (never negative), which two channels
        // keep in r15 and any other number works out.
        .if \two
        WRITE_CHANNEL \add, r14, r15
        WRITE_CHANNEL \add, r14+16, r15
        add     r15d, [r12+60]
        .else
        mov     eax, r13d
        imul    eax, [r12+60]
        mov     r8, r14
        jmp     3f
2:
        WRITE_CHANNEL \add, r8, rax
        add     r8, 16
3:
        cmp     r8, r15
        jne     2b
        .endif
        inc     r13d
        .if \playing
        MOVE_POSITIONS 1
        .endif
        cmp     r13d, [r12+72]
        .endm

// A step of its own: `body` (STEP_BODY or GROUP_STEP_BODY) for each choice of adding,
// playing and the body's third choice, which are bits 0, 1 and 2 of the step's index.
// Each step begins a 64-byte line of its own: a step runs between every two passes, and
// one that straddles a line wherever the code before it happens to end costs a short
// run's time measurably.
        .macro STEP_FUNCTION name, body, add, playing, third
        .p2align 6
\name:
        .cfi_startproc
        \body \add, \playing, \third
        ret
        .cfi_endproc
        .endm

        .macro STEP_FUNCTIONS prefix, body
        STEP_FUNCTION \prefix\()0, \body, 0, 0, 0
        STEP_FUNCTION \prefix\()1, \body, 1, 0, 0
        STEP_FUNCTION \prefix\()2, \body, 0, 1, 0
        STEP_FUNCTION \prefix\()3, \body, 1, 1, 0
        STEP_FUNCTION \prefix\()4, \body, 0, 0, 1
        STEP_FUNCTION \prefix\()5, \body, 1, 0, 1
        STEP_FUNCTION \prefix\()6, \body, 0, 1, 1
        STEP_FUNCTION \prefix\()7, \body, 1, 1, 1
        .endm

        STEP_FUNCTIONS SampleStep, STEP_BODY

// What a run of four-sample passes does between two passes: each channel's four values
// (the four lanes of its source) stored in (or added to) its destination at this pass's
// four samples, in one store where they lie four bytes apart (`strided` clear) and one a
// sample at the run's stride otherwise; `done` four on and, while playing, the musical
// position moved on sample by sample, so that it comes out as four steps of a one-sample
// run leave it, then the copies of both positions.
        .macro GROUP_STEP_BODY add, playing, strided, samples=4
        mov     eax, r13d
        .if \strided
        imul    eax, [r12+60]
        movsxd  r9, dword ptr [r12+60]
        .else
        shl     eax, 2
        .endif
        mov     r8, r14
        jmp     3f
2:
        mov     r10, [r8]
        mov     r11, [r8+8]
        .if \strided
        add     r11, rax
        .irp    lane, 0, 4, 8, 12
        .if \add
        movss   xmm0, dword ptr [r11]
        addss   xmm0, dword ptr [r10+\lane]
        .else
        movss   xmm0, dword ptr [r10+\lane]
        .endif
        movss   dword ptr [r11], xmm0
        add     r11, r9
        .endr
        .else
        .if \add
        movups  xmm0, xmmword ptr [r11+rax]
        movups  xmm1, xmmword ptr [r10]
        addps   xmm0, xmm1
        .else
        movups  xmm0, xmmword ptr [r10]
        .endif
        movups  xmmword ptr [r11+rax], xmm0
        .endif
        add     r8, 16
3:
        cmp     r8, r15
        jne     2b
        add     r13d, \samples
        .if \playing
        MOVE_POSITIONS \samples
        .endif
        cmp     r13d, [r12+72]
        .endm

        STEP_FUNCTIONS SampleGroupStep, GROUP_STEP_BODY

// Between two pair passes (SamplePairCode.h): the same for a channel list that holds
// every channel twice, the early group's source with the channel's destination and the
// late group's with the destination four samples on; eight samples done.
        .macro PAIR_STEP_BODY add, playing, strided
        GROUP_STEP_BODY \add, \playing, \strided, 8
        .endm

        STEP_FUNCTIONS SamplePairStep, PAIR_STEP_BODY

        .section .rodata
        .p2align 2
SamplePairSteps:
        .long   SamplePairStep0-SamplePairSteps, SamplePairStep1-SamplePairSteps
        .long   SamplePairStep2-SamplePairSteps, SamplePairStep3-SamplePairSteps
        .long   SamplePairStep4-SamplePairSteps, SamplePairStep5-SamplePairSteps
        .long   SamplePairStep6-SamplePairSteps, SamplePairStep7-SamplePairSteps
SampleGroupSteps:
        .long   SampleGroupStep0-SampleGroupSteps, SampleGroupStep1-SampleGroupSteps
        .long   SampleGroupStep2-SampleGroupSteps, SampleGroupStep3-SampleGroupSteps
        .long   SampleGroupStep4-SampleGroupSteps, SampleGroupStep5-SampleGroupSteps
        .long   SampleGroupStep6-SampleGroupSteps, SampleGroupStep7-SampleGroupSteps
SampleSteps:
        .long   SampleStep0-SampleSteps, SampleStep1-SampleSteps, SampleStep2-SampleSteps
        .long   SampleStep3-SampleSteps, SampleStep4-SampleSteps, SampleStep5-SampleSteps
        .long   SampleStep6-SampleSteps, SampleStep7-SampleSteps

// The pieces WriteSampleRunCode puts around the body of a run: copied, never run here.
// The head begins every sample as a call of the code would: `done` stored, the counter in
// ecx, the data block in rdx and rbp, and xmm6 and xmm7 zero, as the entry gets them.
// The step calls what the run chose; the second loop's step is SampleStep4 in line. A
// jump back to the head follows either.
        .globl  SampleRunHead, SampleRunHeadEnd, SampleRunStep, SampleRunStepEnd
        .hidden SampleRunHead, SampleRunHeadEnd, SampleRunStep, SampleRunStepEnd
        .globl  SampleRunTwoStep, SampleRunTwoStepEnd
        .hidden SampleRunTwoStep, SampleRunTwoStepEnd
SampleRunHead:
        mov     [r12+68], r13d
        mov     ecx, [r12+64]
        add     ecx, r13d
        mov     rdx, [r12+8]
        mov     rbp, rdx
        xorps   xmm6, xmm6
        xorps   xmm7, xmm7
SampleRunHeadEnd:
SampleRunStep:
        call    [r12+88]
SampleRunStepEnd:
SampleRunTwoStep:
        STEP_BODY 0, 0, 1
SampleRunTwoStepEnd:
// A pair pass's head follows the run's head: r9 on the early group's copy of the data
// block, its zero registers. Around a piece run once a group, rbp is set on the early
// group's copy, then back on the data block.
        .globl  SamplePairHead, SamplePairHeadEnd, SamplePairEarlyBase, SamplePairEarlyBaseEnd
        .hidden SamplePairHead, SamplePairHeadEnd, SamplePairEarlyBase, SamplePairEarlyBaseEnd
        .globl  SamplePairLateBase, SamplePairLateBaseEnd
        .hidden SamplePairLateBase, SamplePairLateBaseEnd
SamplePairHead:
        mov     r9, [r12+112]
        add     r9, rbp
        xorps   xmm14, xmm14
        xorps   xmm15, xmm15
SamplePairHeadEnd:
SamplePairEarlyBase:
        mov     rbp, r9
SamplePairEarlyBaseEnd:
SamplePairLateBase:
        mov     rbp, [r12+8]
SamplePairLateBaseEnd:
        .text
#endif
        .section .note.GNU-stack,"",@progbits
