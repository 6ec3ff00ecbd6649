#pragma once
// The text that reads four entries of one of the engine's float wave tables (saw,
// triangle, sine, cosine) straight into the xmm register dst, lane k from the element
// index in tmp[k]: four scalar loads paired by unpacking (through t1 and t2), from the
// table whose address the caller has put in rcx. Plain copies leave every entry's bits as
// they are; the tables hold finite values only, so the result is the same as loading each
// entry through the x87 stack and storing it back, without four stores waiting to be read
// as one.
#define GATHER4_FLOATS(dst, t1, t2)                                                          \
    "mov eax,tmp[0];movss " dst ",[rcx+rax*4];mov eax,tmp[1];movss " t1                        \
    ",[rcx+rax*4];unpcklps " dst "," t1 ";mov eax,tmp[2];movss " t1 ",[rcx+rax*4];"              \
    "mov eax,tmp[3];movss " t2 ",[rcx+rax*4];unpcklps " t1 "," t2 ";movlhps " dst "," t1 ";"

// The same read with the indices taken from the lanes of the xmm register idx, which it
// rotates (lane k reaches the low lane for the k-th read) and leaves as it found it plus
// three rotations. The indices never pass through memory, so no read waits for the store
// of all four.
#define GATHER4_FLOATS_FROM(idx, dst, t1, t2)                                                \
    "movd eax," idx ";movss " dst ",[rcx+rax*4];shufps " idx "," idx ",57;movd eax," idx ";"     \
    "movss " t1 ",[rcx+rax*4];unpcklps " dst "," t1 ";shufps " idx "," idx ",57;movd eax," idx ";" \
    "movss " t1 ",[rcx+rax*4];shufps " idx "," idx ",57;movd eax," idx ";movss " t2               \
    ",[rcx+rax*4];unpcklps " t1 "," t2 ";movlhps " dst "," t1 ";"

// Four pairs of neighbouring entries, each at the element index in a lane of idx (rotated
// as GATHER4_FLOATS_FROM does): lane k of lo gets the entry at index k, lane k of hi the
// one after it. Two pairs are read into lo and two into t, then sorted by lane. The entry
// after an index is read as it lies in memory: the caller knows what lies there.
#define GATHER4_PAIRS_FROM(idx, lo, hi, t)                                                   \
    "movd eax," idx ";movsd " lo ",[rcx+rax*4];shufps " idx "," idx ",57;movd eax," idx ";"     \
    "movhps " lo ",[rcx+rax*4];shufps " idx "," idx ",57;movd eax," idx ";movsd " t              \
    ",[rcx+rax*4];shufps " idx "," idx ",57;movd eax," idx ";movhps " t ",[rcx+rax*4];"          \
    "movaps " hi "," lo ";shufps " lo "," t ",136;shufps " hi "," t ",221;"

// GATHER4_FLOATS_FROM from two tables at once, with one pass over the indices: into dst
// from the table at rcx (through t1 and t2), into dst2 from the one `offset` bytes after
// it (through u1 and u2).
#define GATHER4_FLOATS_TWICE_FROM(idx, dst, t1, t2, offset, dst2, u1, u2)                   \
    "movd eax," idx ";movss " dst ",[rcx+rax*4];movss " dst2 ",[rcx+rax*4+" offset "];"        \
    "shufps " idx "," idx ",57;movd eax," idx ";movss " t1 ",[rcx+rax*4];unpcklps " dst "," t1  \
    ";movss " u1 ",[rcx+rax*4+" offset "];unpcklps " dst2 "," u1 ";shufps " idx "," idx ",57;"  \
    "movd eax," idx ";movss " t1 ",[rcx+rax*4];movss " u1 ",[rcx+rax*4+" offset "];shufps "    \
    idx "," idx ",57;movd eax," idx ";movss " t2 ",[rcx+rax*4];unpcklps " t1 "," t2 ";movss "   \
    u2 ",[rcx+rax*4+" offset "];unpcklps " u1 "," u2 ";movlhps " dst "," t1 ";movlhps " dst2    \
    "," u1 ";"
