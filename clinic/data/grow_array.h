// SPDX-License-Identifier: MIT
// A growing array of plain values kept in storage that grows by realloc: a large array moves
// by the system remapping its pages instead of being copied, which makes reading a million
// rows into one buffer cost little more than reading them.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

template <typename T> class GrowArray final {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    GrowArray() = default;
    ~GrowArray() { std::free(m_data); }
    GrowArray(const GrowArray &) = delete;
    GrowArray &operator=(const GrowArray &) = delete;

    size_t size() const { return m_size; }
    const T *data() const { return m_data; }
    const T &operator[](size_t index) const { return m_data[index]; }
    // Keeps the storage for the next fill.
    void clear() { m_size = 0; }
    void reserve(size_t capacity) {
        if (capacity > m_capacity)
            resizeStorage(capacity);
    }
    void push_back(T value) {
        if (m_size == m_capacity)
            grow(m_size + 1);
        m_data[m_size++] = value;
    }
    void append(const T *values, size_t count) {
        if (count == 0)
            return;
        if (m_size + count > m_capacity)
            grow(m_size + count);
        std::memcpy(m_data + m_size, values, count * sizeof(T));
        m_size += count;
    }

private:
    void grow(size_t needed) { resizeStorage(std::max({needed, m_capacity * 2, size_t(4096)})); }
    void resizeStorage(size_t capacity) {
        void *moved = std::realloc(m_data, capacity * sizeof(T));
        if (!moved)
            throw std::bad_alloc();
        m_data = static_cast<T *>(moved);
        m_capacity = capacity;
    }

    T *m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};
