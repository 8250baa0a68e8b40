#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/SlotPool.h"

namespace {

constexpr size_t SLOT = 40;

// Every block handed out is filled with its own byte and checked after the
// others were written, so overlapping memory shows as a wrong byte.
TEST(SlotPoolTest, ObjectsAliveTogetherNeverShareMemoryAcrossBlocksAndOversizeRequests) {
    SlotPool<SLOT> pool;
    struct Taken {
        unsigned char* memory;
        size_t size;
        unsigned char mark;
    };
    std::vector<Taken> taken;
    // More than one block's worth, with now and then an object too big for
    // a slot (a class made from a pooled one) and some given back and taken
    // again.
    for (int i = 0; i < 1200; ++i) {
        const size_t size = i % 97 == 0 ? SLOT * 3 : SLOT - static_cast<size_t>(i % 5);
        auto* memory = static_cast<unsigned char*>(pool.take(size));
        const auto mark = static_cast<unsigned char>(i % 251 + 1);
        std::memset(memory, mark, size);
        taken.push_back(Taken{memory, size, mark});
        if (i % 7 == 3) {
            const Taken back = taken[taken.size() / 2];
            pool.give(back.memory, back.size);
            taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(taken.size() / 2));
        }
    }
    for (const Taken& t : taken)
        for (size_t b = 0; b < t.size; ++b) ASSERT_EQ(t.memory[b], t.mark);
    for (const Taken& t : taken) pool.give(t.memory, t.size);
    pool.give(nullptr, SLOT);
}

} // namespace
