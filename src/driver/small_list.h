#pragma once

// SmallList<T, N>: a list of fixed-size records that holds up to N of them in
// place and only a longer list on the heap. Map files are full of short
// lists inside other lists (the unit ids of a random table row, the items of
// a drop set, a hero's inventory); a std::vector for each would cost one
// allocation per record of the outer list, which is most of the time a
// model takes to build.
//
// It reads like a std::vector of the same records: size, empty, indexing,
// iteration, comparison, resize, push_back and a braced list of records.
// Records are trivially copyable (ids, numbers), so the list copies and moves
// them as bytes; elements past the size are kept value-initialised.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <type_traits>

namespace w3x {

template <class T, std::size_t N>
class SmallList {
    static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>);
    static_assert(N > 0);

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    SmallList() = default;
    SmallList(std::initializer_list<T> records) { assign(records.begin(), records.size()); }
    SmallList(const SmallList& other) { assign(other.data(), other.size()); }
    SmallList(SmallList&& other) noexcept { take(other); }
    SmallList& operator=(const SmallList& other) {
        if (this != &other) assign(other.data(), other.size());
        return *this;
    }
    SmallList& operator=(SmallList&& other) noexcept {
        if (this != &other) take(other);
        return *this;
    }
    SmallList& operator=(std::initializer_list<T> records) {
        assign(records.begin(), records.size());
        return *this;
    }
    ~SmallList() = default;

    size_type size() const { return size_; }
    bool empty() const { return size_ == 0; }
    static constexpr size_type inlineCapacity() { return N; }

    T* data() { return heap_ ? heap_.get() : inline_; }
    const T* data() const { return heap_ ? heap_.get() : inline_; }
    iterator begin() { return data(); }
    iterator end() { return data() + size_; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size_; }
    T& operator[](size_type i) {
        assert(i < size_);
        return data()[i];
    }
    const T& operator[](size_type i) const {
        assert(i < size_);
        return data()[i];
    }
    T& front() { return (*this)[0]; }
    T& back() { return (*this)[size_ - 1]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size_ - 1]; }

    // New records are value-initialised, as std::vector::resize makes them.
    void resize(size_type count) {
        assert(count <= UINT32_MAX);
        if (count > capacity_) grow(count);
        T* records = data();
        if (count < size_) {
            std::fill(records + count, records + size_, T{});
        }
        size_ = static_cast<std::uint32_t>(count);
    }

    void clear() { resize(0); }

    void push_back(const T& record) {
        const T copy = record;  // `record` may be one of ours
        if (size_ == capacity_) grow(std::size_t{capacity_} * 2);
        data()[size_++] = copy;
    }

    friend bool operator==(const SmallList& a, const SmallList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    // Room for at least `count` records on the heap, the records kept.
    void grow(size_type count) {
        std::unique_ptr<T[]> bigger = std::make_unique<T[]>(count);
        std::copy(begin(), end(), bigger.get());
        heap_ = std::move(bigger);
        std::fill(inline_, inline_ + N, T{});
        capacity_ = static_cast<std::uint32_t>(count);
    }

    void assign(const T* records, size_type count) {
        clear();
        resize(count);
        std::copy(records, records + count, data());
    }

    void take(SmallList& other) {
        std::copy(other.inline_, other.inline_ + N, inline_);
        heap_ = std::move(other.heap_);
        size_ = other.size_;
        capacity_ = other.capacity_;
        std::fill(other.inline_, other.inline_ + N, T{});
        other.size_ = 0;
        other.capacity_ = N;
    }

    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = N;
    T inline_[N] = {};
    std::unique_ptr<T[]> heap_;
};

}  // namespace w3x
