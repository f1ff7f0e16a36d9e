// How a conversion runs, owned by whoever asks for it (a front end, a test,
// a benchmark): plain or fast searches, the threads it may use and the
// vector kernels. Conversions read it and never change it, so one engine
// serves any number of conversions at once. Its parallel-for is the only
// way a stage shares out work; every part writes its own results, so the
// bytes never depend on the number of threads.
#pragma once

#include <functional>
#include <thread>

enum class VectorLevel {
    Plain,  // plain code everywhere
    Avx2,   // AVX2 at most, where the processor has it
    Best,   // the best the processor has (AVX-512 encodings for some kernels on x86-64)
};

class Engine {
   public:
    // Plain searches try every candidate: the reference the fast ones are
    // checked against. The bytes do not depend on it.
    bool plainSearch = false;
    // Threads a conversion may use: 0 for one per processor core, 1 for
    // none besides the caller's.
    int threads = 0;
    VectorLevel vectors = VectorLevel::Best;
    // Whether conversions draw their preview. A caller that neither shows it
    // nor writes the test bitmap leaves it out: the conversion's preview is
    // then empty (0 x 0), and the memory it would fill is never touched.
    bool preview = true;

    // The threads allowed, at least 1.
    int ThreadCount() const;
    // Whether the AVX2 kernels may run: allowed and on the processor.
    bool UseAvx2() const;
    // Whether the kernels built for AVX-512 may run in their place.
    bool UseAvx512() const;

    // Runs job(part) for every number below parts: the first on the calling
    // thread, the others on threads of their own where they can be started
    // (else on the calling thread too); returns when all are done.
    static void ParallelFor(int parts, const std::function<void(int part)>& job);
};

// A stage started beside the calling thread: Wait() returns once it has run.
// Where no thread can be started, or none is wanted, it runs at once on the
// calling thread.
class StageBeside {
   public:
    StageBeside(bool parallel, const std::function<void()>& stage);
    ~StageBeside() { Wait(); }
    StageBeside(const StageBeside&) = delete;
    StageBeside& operator=(const StageBeside&) = delete;
    void Wait();

   private:
    std::thread m_thread;
};
