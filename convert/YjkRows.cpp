// Worker threads over picture rows, started per call and joined before it returns.
#include "convert/YjkRows.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "convert/YjkSearch.h"

int g_nYjkThreads = 0;

void ForEachYjkRow(int h, const std::function<void(int y)>& work) {
    int threads = g_nYjkThreads > 0 ? g_nYjkThreads : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, std::max(h, 1));
    std::atomic<int> nextRow{0};
    const auto run = [&]() {
        for (int y = nextRow++; y < h; y = nextRow++) work(y);
    };
    std::vector<std::thread> workers;
    for (int i = 1; i < threads; ++i) {
        try {
            workers.emplace_back(run);
        } catch (const std::system_error&) {
            break;  // the threads there are share the rows
        }
    }
    run();
    for (std::thread& worker : workers) worker.join();
}
