#pragma once
// A one-dimensional Int32 array addressed by element number 0..Ubound(); every access outside
// that range raises OutOfBoundsException instead of touching memory.
#include <cstdint>
#include <vector>

class Int32Array {
public:
    Int32Array() = default;
    // An array with elements 0..ubound, all 0 (ubound -1 makes it empty).
    explicit Int32Array(std::int64_t ubound);

    std::int32_t Ubound() const { return static_cast<std::int32_t>(values_.size()) - 1; }
    std::int64_t size() const { return static_cast<std::int64_t>(values_.size()); }

    std::int32_t at(std::int64_t i) const;
    std::int32_t& at(std::int64_t i);

    void Append(std::int32_t v);
    // Inserts before element i; i may be Ubound() + 1, which appends.
    void Insert(std::int64_t i, std::int32_t v);
    void Remove(std::int64_t i);
    // Elements 0..ubound afterwards; new elements are 0.
    void ResizeTo(std::int64_t ubound);

    const std::int32_t* data() const { return values_.data(); }
    bool operator==(const Int32Array&) const = default;

private:
    void checkIndex(std::int64_t i, std::int64_t limit) const;
    void checkGrowth(std::int64_t newSize) const;
    std::vector<std::int32_t> values_;
};
