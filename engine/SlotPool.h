// Memory for small objects of one kind that are made and dropped by the
// hundred while a level plays (list entries, the signal's pulses): slots
// carved from blocks and handed out again from a free list. The objects of
// a list then lie close together, so a walk of the list reads memory nearly
// in order instead of wherever the heap put each one; every frame walks the
// pulses three times. Blocks are kept for the life of the process, and a
// pool serves one thread (the game's lists live on the game's thread).
//
// Under AddressSanitizer each object gets memory of its own, so that a use
// after free is still caught.
#pragma once
#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define DIDAVAV_SLOT_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DIDAVAV_SLOT_POOL_OFF 1
#endif
#endif

template <size_t SIZE>
class SlotPool {
public:
    constexpr SlotPool() = default;

    // Memory for `size` bytes; a larger object than the pool's slots (a
    // class made from the pooled one) gets memory of its own.
    void* take(size_t size) {
#if defined(DIDAVAV_SLOT_POOL_OFF)
        return ::operator new(size);
#else
        if (size > SIZE) return ::operator new(size);
        if (!free) addBlock();
        Slot* slot = free;
        free = slot->next;
        return slot;
#endif
    }

    // Gives back what take(size) gave.
    void give(void* memory, size_t size) {
        if (!memory) return;
#if defined(DIDAVAV_SLOT_POOL_OFF)
        (void)size;
        ::operator delete(memory);
#else
        if (size > SIZE) {
            ::operator delete(memory);
            return;
        }
        Slot* slot = static_cast<Slot*>(memory);
        slot->next = free;
        free = slot;
#endif
    }

private:
    union Slot {
        Slot* next;
        alignas(std::max_align_t) unsigned char bytes[SIZE];
    };
    static constexpr size_t SLOTS_PER_BLOCK = 16384 / sizeof(Slot) > 0 ? 16384 / sizeof(Slot) : 1;

    // Slots in address order at the front of the free list, so that objects
    // made one after another lie one after another.
    void addBlock() {
        Slot* block = static_cast<Slot*>(::operator new(sizeof(Slot) * SLOTS_PER_BLOCK));
        for (size_t i = SLOTS_PER_BLOCK; i-- > 0;) {
            block[i].next = free;
            free = &block[i];
        }
    }

    Slot* free = nullptr;
};
