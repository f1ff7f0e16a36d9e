// The YJK kernels with the AVX-512 encodings of the same 256-bit operations.
#define YJK_AVX2 __attribute__((target("avx2,avx512f,avx512vl,avx512bw,avx512dq")))
#define YJK_NAME(kernel) kernel##Avx512
#include "convert/yjk/YjkKernelsVector.inc"
