// Thread count and the two ways a conversion shares its work among threads.
#include "convert/WorkerThreads.h"

#include <system_error>
#include <vector>

int g_nPaletteThreads = 0;

int PaletteThreadCount() {
    if (g_nPaletteThreads > 0) return g_nPaletteThreads;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return cores > 0 ? cores : 1;
}

void RunParts(int parts, const std::function<void(int part)>& job) {
    std::vector<std::thread> workers;
    int part = 1;
    for (; part < parts; ++part) {
        try {
            workers.emplace_back(job, part);
        } catch (const std::system_error&) {
            break;  // the parts left run here
        }
    }
    job(0);
    for (; part < parts; ++part) job(part);
    for (std::thread& worker : workers) worker.join();
}

CBackgroundStage::CBackgroundStage(bool parallel, const std::function<void()>& stage) {
    if (parallel) {
        try {
            m_thread = std::thread(stage);
            return;
        } catch (const std::system_error&) {
            // no thread to spare: run it now
        }
    }
    stage();
}

void CBackgroundStage::Wait() {
    if (m_thread.joinable()) m_thread.join();
}
