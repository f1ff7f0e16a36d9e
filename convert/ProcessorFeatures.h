// What the processor running the program offers the vector kernels, asked
// once: each kernel with AVX2 has a plain twin giving the same results.
#pragma once

bool ProcessorHasAvx2();
