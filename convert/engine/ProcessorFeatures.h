// What the processor running the program offers the vector kernels, asked
// once: each kernel with AVX2 has a plain twin giving the same results. On
// processors other than x86-64 the answer is always no.
#pragma once

bool ProcessorHasAvx2();
// AVX-512 with 256-bit operations (F, VL, BW and DQ).
bool ProcessorHasAvx512();
