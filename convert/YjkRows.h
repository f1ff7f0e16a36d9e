// Rows of a YJK picture shared among worker threads: each row is handed out
// once, whole, and every row's work is independent of the others, so the
// result does not depend on the number of threads.
#pragma once

#include <functional>

// Runs work(y) for y = 0..h-1 on g_nYjkThreads threads (0: one per processor
// core), the calling thread among them; returns when every row is done.
void ForEachYjkRow(int h, const std::function<void(int y)>& work);
