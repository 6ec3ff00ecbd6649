// int32_t CorvaneCallOffBy4(void* function, void* first, void* second)
//
// Calls function(first, second) (cdecl) with the stack pointer 4 bytes past a 16-byte
// boundary at the call, where the i386 ABI asks for the boundary itself. Some 32-bit
// hosts enter a plug-in that way; the test host does it on request to show that the
// plug-in realigns wherever it keeps 16-byte slots. Written in assembly because a
// compiler keeps (or restores) the alignment it was told about: only here is the
// offset at the plug-in's entry known for certain, whatever the caller's alignment.
#if defined(__i386__)
    .text
    .globl CorvaneCallOffBy4
    .type CorvaneCallOffBy4, @function
CorvaneCallOffBy4:
    pushl %ebp
    movl %esp, %ebp
    movl 8(%ebp), %eax
    andl $-16, %esp
    subl $4, %esp          // two argument words later the call is made at 16n + 4
    pushl 16(%ebp)
    pushl 12(%ebp)
    call *%eax             // the callee starts with esp at 16n, not the ABI's 16n + 12
    movl %ebp, %esp
    popl %ebp
    ret
    .size CorvaneCallOffBy4, . - CorvaneCallOffBy4
#endif
    .section .note.GNU-stack, "", @progbits
