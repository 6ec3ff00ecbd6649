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
#endif
        .section .note.GNU-stack,"",@progbits
