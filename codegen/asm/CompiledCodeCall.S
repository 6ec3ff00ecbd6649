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
// the header checks. The record stays in r12, the samples done in r13 and the channels
// from r14 to r15, which compiled code cannot name; `done` is stored before every call
// of the code, so that a fault finds it current, but never read back, so no sample
// waits on the one before. One loop for each way of writing and of the transport, so
// that a sample tests neither.
        .macro RUN_SAMPLES add, playing
        .p2align 4
1:
        mov     [r12+68], r13d
        mov     ecx, [r12+64]
        add     ecx, r13d
        mov     rdx, [r12+8]
        // The code's frame saves xmm6 and xmm7 and puts them back; fresh zeros keep each
        // sample from waiting on the last one's reload of them.
        xorps   xmm6, xmm6
        xorps   xmm7, xmm7
        call    [r12]
        // This sample's byte offset in every destination (never negative).
        mov     eax, r13d
        imul    eax, [r12+60]
        mov     r8, r14
        jmp     3f
2:
        mov     r10, [r8]
        mov     r11, [r8+8]
        .if \add
        movss   xmm0, dword ptr [r11+rax]
        addss   xmm0, dword ptr [r10]
        .else
        movss   xmm0, dword ptr [r10]
        .endif
        movss   dword ptr [r11+rax], xmm0
        add     r8, 16
3:
        cmp     r8, r15
        jne     2b
        inc     r13d
        .if \playing
        // The sample position and the musical position move on, where the next
        // sample's code reads them.
        mov     r8, [r12+32]
        movsd   xmm0, qword ptr [r8]
        addsd   xmm0, qword ptr [r12+48]
        movsd   qword ptr [r8], xmm0
        cvtsd2ss xmm0, xmm0
        mov     r10, [r12+40]
        movss   dword ptr [r10], xmm0
        mov     eax, [r12+76]
        add     eax, r13d
        cvtsi2ss xmm0, eax
        mov     r10, [r12+24]
        movss   dword ptr [r10], xmm0
        .endif
        cmp     r13d, [r12+72]
        jl      1b
        jmp     8f
        .endm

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
        shl     r15, 4
        add     r15, r14
        cmp     qword ptr [r12+32], 0
        jne     6f
        cmp     byte ptr [r12+80], 0
        jne     5f
        RUN_SAMPLES 0, 0
5:
        RUN_SAMPLES 1, 0
6:
        cmp     byte ptr [r12+80], 0
        jne     7f
        RUN_SAMPLES 0, 1
7:
        RUN_SAMPLES 1, 1
8:
        mov     [r12+68], r13d
9:
        LEAVE_COMPILED_CODE
        ret
        .cfi_endproc
        .size   RunCompiledSamples, .-RunCompiledSamples
#endif
        .section .note.GNU-stack,"",@progbits
