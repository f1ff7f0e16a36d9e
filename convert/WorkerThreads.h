// Worker threads inside one conversion of the palette modes: independent
// stages run beside each other and row ranges of one stage are shared out.
// Every part writes its own results, so the bytes never depend on the
// number of threads; the conversion returns only when every part is done.
#pragma once

#include <functional>
#include <thread>

// Threads a conversion may use: 0 (the start value) for one per processor
// core, 1 for none besides the caller's.
extern int g_nPaletteThreads;

// The threads g_nPaletteThreads allows, at least 1.
int PaletteThreadCount();

// Runs job(part) for every number below parts: the first on the calling
// thread, the others on threads of their own where they can be started (else
// on the calling thread too); returns when all are done.
void RunParts(int parts, const std::function<void(int part)>& job);

// A stage started beside the calling thread: Wait() returns once it has run.
// Where no thread can be started it runs at once on the calling thread.
class CBackgroundStage {
   public:
    CBackgroundStage(bool parallel, const std::function<void()>& stage);
    ~CBackgroundStage() { Wait(); }
    void Wait();

   private:
    std::thread m_thread;
};
