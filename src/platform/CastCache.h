// The answers of dynamic_cast for component lookups, remembered per pair of classes: the class
// of a component and the class asked for. GetComponent and FindComponent meet the same few
// pairs thousands of times a frame, and a dynamic_cast that fails walks the component's class
// tree comparing class names; a table of the pairs seen answers in a few loads. One per engine
// (an engine runs on one thread at a time); when the table is full, new pairs are cast as before.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <typeinfo>

#include "platform/Component.h"

class CastCache {
public:
    static constexpr int BITS = 10;
    static constexpr std::size_t CAPACITY = std::size_t{1} << BITS;
    static constexpr std::size_t MAX_PAIRS = CAPACITY / 4 * 3;

    // dynamic_cast<T*>(&component), T a class derived from Component or any other class a
    // component class may also derive from (PointerHandler).
    template <class T>
    T* As(Component& component) {
        const std::type_info& kind = typeid(component);
        Entry* entry = Slot(typeid(T), kind);
        char* const at = reinterpret_cast<char*>(&component);
        if (entry && entry->target) return entry->offset == NOT_A ? nullptr : reinterpret_cast<T*>(at + entry->offset);
        T* const cast = dynamic_cast<T*>(&component);
        if (entry) {
            *entry = {&typeid(T), &kind, cast ? reinterpret_cast<char*>(cast) - at : NOT_A};
            ++pairs;
        }
        return cast;
    }

    // Pairs remembered so far.
    std::size_t Pairs() const { return pairs; }

private:
    static constexpr std::ptrdiff_t NOT_A = std::numeric_limits<std::ptrdiff_t>::min();

    struct Entry {
        const std::type_info* target = nullptr;  // null: a free entry
        const std::type_info* kind = nullptr;
        std::ptrdiff_t offset = NOT_A;           // from the component to the cast, or NOT_A: not one
    };

    // The pair's entry, or the free entry where it goes, or nullptr when it is not in a full table.
    Entry* Slot(const std::type_info& target, const std::type_info& kind) {
        const auto a = reinterpret_cast<std::uintptr_t>(&target);
        const auto b = reinterpret_cast<std::uintptr_t>(&kind);
        const uint64_t mixed = (a * 0x9E3779B97F4A7C15ull + b) * 0xC2B2AE3D27D4EB4Full;
        std::size_t i = static_cast<std::size_t>(mixed >> (64 - BITS));
        for (;; i = (i + 1) & (CAPACITY - 1)) {
            Entry& entry = entries[i];
            if (entry.target == &target && entry.kind == &kind) return &entry;
            if (!entry.target) return pairs < MAX_PAIRS ? &entry : nullptr;
        }
    }

    std::array<Entry, CAPACITY> entries{};
    std::size_t pairs = 0;
};
