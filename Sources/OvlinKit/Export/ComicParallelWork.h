#pragma once

#include <functional>

class QThreadPool;

namespace ComicParallelWork {

// Runs `work(begin, end)` over consecutive ranges that together cover 0 … count − 1, on the
// pool's threads and the calling thread (the global pool when `pool` is null). Returns when every
// range is done. Work that has not started on the pool when the caller runs out of ranges is
// taken back, so waiting never depends on a free pool thread (no deadlock when called from a pool
// thread) and a busy pool costs the caller nothing.
void forRanges(int count, QThreadPool* pool, const std::function<void(int begin, int end)>& work);

}
