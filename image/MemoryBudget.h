// The memory pictures read at the same time share. Reading a file takes its
// whole need from the budget before the work starts, so that two or more
// files read side by side never hold more than one file's cap between them.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

class MemoryBudget {
   public:
    explicit MemoryBudget(size_t bytes) : m_total(bytes), m_free(bytes) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    size_t Total() const { return m_total; }
    // Waits until bytes are free and takes them; false at once, nothing
    // taken, when bytes is more than the whole budget.
    bool Take(size_t bytes);
    void Give(size_t bytes);

   private:
    const size_t m_total;
    size_t m_free;
    std::mutex m_mutex;
    std::condition_variable m_freed;
};

// What one file's reading holds of a budget: taken by Claim, given back by
// the next Claim or when the holder ends.
class MemoryClaim {
   public:
    explicit MemoryClaim(MemoryBudget& budget) : m_budget(budget) {}
    ~MemoryClaim() { m_budget.Give(m_held); }
    MemoryClaim(const MemoryClaim&) = delete;
    MemoryClaim& operator=(const MemoryClaim&) = delete;

    // Holds bytes in place of what was held before; false when the budget
    // cannot hold that much at all (then nothing is held).
    bool Claim(size_t bytes);
    size_t Held() const { return m_held; }
    size_t Total() const { return m_budget.Total(); }

   private:
    MemoryBudget& m_budget;
    size_t m_held = 0;
};

// The one budget of the process: every picture read through LoadPicture,
// on any thread, takes its memory from it.
MemoryBudget& PictureBudget();
