// The processor's features, asked once.
#include "convert/engine/ProcessorFeatures.h"

bool ProcessorHasAvx2() {
#if defined(__x86_64__)
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2;
#else
    return false;
#endif
}
