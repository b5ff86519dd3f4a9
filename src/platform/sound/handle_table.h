#pragma once
// Objects behind handles. A handle is (slot + 1) << 32 | generation; a slot's
// generation grows with every release, so an old handle never finds the object
// that later took its slot. GUI thread only.
#include <cstdint>
#include <memory>
#include <vector>

namespace sound {

template <typename T> class HandleTable {
public:
    std::uint64_t Add(std::unique_ptr<T> object)
    {
        std::size_t slot = 0;
        while (slot < entries.size() && entries[slot].object)
            ++slot;
        if (slot == entries.size())
            entries.emplace_back();
        Entry& entry = entries[slot];
        entry.object = std::move(object);
        return (std::uint64_t(slot) + 1) << 32 | entry.generation;
    }

    T* Find(std::uint64_t id) const
    {
        const Entry* entry = EntryOf(id);
        return entry ? entry->object.get() : nullptr;
    }

    std::unique_ptr<T> Remove(std::uint64_t id)
    {
        Entry* entry = const_cast<Entry*>(EntryOf(id));
        if (!entry)
            return nullptr;
        ++entry->generation;
        if (entry->generation == 0)
            entry->generation = 1;
        return std::move(entry->object);
    }

private:
    struct Entry {
        std::unique_ptr<T> object;
        std::uint32_t generation = 1;
    };

    const Entry* EntryOf(std::uint64_t id) const
    {
        std::uint64_t slot = id >> 32;
        if (slot == 0 || slot > entries.size())
            return nullptr;
        const Entry& entry = entries[slot - 1];
        if (!entry.object || entry.generation != std::uint32_t(id))
            return nullptr;
        return &entry;
    }

    std::vector<Entry> entries;
};

}  // namespace sound
