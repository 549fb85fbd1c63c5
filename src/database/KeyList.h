#pragma once
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace ldg {

// The ordered record keys of a result. A growing list is extended with realloc,
// which moves large blocks by remapping instead of copying: a result of a million
// keys is written into its 8 MB about once, not once per doubling.
class KeyList {
public:
    KeyList() = default;
    ~KeyList() { std::free(data_); }
    KeyList(const KeyList&) = delete;
    KeyList& operator=(const KeyList&) = delete;
    KeyList(KeyList&& other) noexcept { swap(other); }
    KeyList& operator=(KeyList&& other) noexcept
    {
        KeyList(std::move(other)).swap(*this);
        return *this;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return capacity_; }
    long long operator[](std::size_t index) const { return data_[index]; }
    const long long* begin() const { return data_; }
    const long long* end() const { return data_ + size_; }
    long long at(std::size_t index) const
    {
        if (index >= size_)
            throw std::out_of_range("record key index");
        return data_[index];
    }

    void push_back(long long key)
    {
        if (size_ == capacity_)
            resize(capacity_ ? capacity_ * 2 : 1024);
        data_[size_++] = key;
    }

    // Empties the list and keeps its memory: refilling it touches no fresh pages.
    void clear() { size_ = 0; }

    void erase(std::size_t index)
    {
        std::memmove(data_ + index, data_ + index + 1, (size_ - index - 1) * sizeof(long long));
        --size_;
    }

    // Gives back a large unused tail; a little slack stays, for the next refill.
    // Where the memory cannot be moved the list keeps its larger block: the keys
    // are complete either way.
    void shrinkToFit() noexcept
    {
        if (size_ == 0 || capacity_ - size_ <= size_ / 4)
            return;
        if (void* shrunk = std::realloc(data_, size_ * sizeof(long long))) {
            data_ = static_cast<long long*>(shrunk);
            capacity_ = size_;
        }
    }

private:
    void resize(std::size_t capacity)
    {
        void* grown = std::realloc(data_, capacity * sizeof(long long));
        if (!grown)
            throw std::bad_alloc();
        data_ = static_cast<long long*>(grown);
        capacity_ = capacity;
    }

    void swap(KeyList& other) noexcept
    {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    long long* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace ldg
