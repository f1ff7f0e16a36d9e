// Thread count, vector choice and the two ways a conversion shares its work among threads.
#include "convert/engine/Engine.h"

#include <system_error>
#include <vector>

#include "convert/engine/ProcessorFeatures.h"

int Engine::ThreadCount() const {
    if (threads > 0) return threads;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return cores > 0 ? cores : 1;
}

bool Engine::UseAvx2() const { return vectors != VectorLevel::Plain && ProcessorHasAvx2(); }

bool Engine::UseAvx512() const { return vectors == VectorLevel::Best && ProcessorHasAvx512(); }

void Engine::ParallelFor(int parts, const std::function<void(int part)>& job) {
    std::vector<std::thread> workers;
    int part = 1;
    for (; part < parts; ++part) {
        try {
            workers.emplace_back(job, part);
        } catch (const std::system_error&) {
            break;  // the parts left run here
        }
    }
    if (parts > 0) job(0);
    for (; part < parts; ++part) job(part);
    for (std::thread& worker : workers) worker.join();
}

StageBeside::StageBeside(bool parallel, const std::function<void()>& stage) {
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

void StageBeside::Wait() {
    if (m_thread.joinable()) m_thread.join();
}
