// The YJK kernels with AVX2.
#define YJK_AVX2 __attribute__((target("avx2")))
#define YJK_NAME(kernel) kernel##Avx2
#include "convert/yjk/YjkKernelsVector.inc"
