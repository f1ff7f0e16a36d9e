// The shared picture budget.
#include "image/MemoryBudget.h"

#include "image/DecodedImage.h"

bool MemoryBudget::Take(size_t bytes) {
    if (bytes > m_total) return false;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_freed.wait(lock, [&] { return m_free >= bytes; });
    m_free -= bytes;
    return true;
}

void MemoryBudget::Give(size_t bytes) {
    if (bytes == 0) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free += bytes;
    }
    m_freed.notify_all();
}

bool MemoryClaim::Claim(size_t bytes) {
    // Given back first: two files each holding a part and waiting for more
    // would wait for ever.
    m_budget.Give(m_held);
    m_held = 0;
    if (!m_budget.Take(bytes)) return false;
    m_held = bytes;
    return true;
}

MemoryBudget& PictureBudget() {
    static MemoryBudget budget(kDecodeMemoryCap);
    return budget;
}
