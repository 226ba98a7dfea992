/*
 * Wraps a std::vector and checks every index and every growth before touching it. A call that
 * throws therefore leaves the contents as they were. Bounds are inclusive: reads and removals
 * accept 0..size()-1, and Insert also accepts size(), which appends.
 */
#include "controls/sourcelist/Int32Array.h"

#include "controls/sourcelist/OutOfBoundsException.h"

#include <limits>
#include <string>

namespace {
// The upper bound is an Int32, so an array never holds more than this many elements.
constexpr std::int64_t kMaxElements = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
} // namespace

Int32Array::Int32Array(std::int64_t ubound) {
    ResizeTo(ubound);
}

void Int32Array::checkIndex(std::int64_t i, std::int64_t limit) const {
    // Both bounds are inclusive. Callers pass size()-1, so on an empty array the limit is -1 and
    // every index throws.
    if (i < 0 || i > limit)
        throw OutOfBoundsException("Int32 array index " + std::to_string(i) + " outside 0.." +
                                   std::to_string(limit));
}

void Int32Array::checkGrowth(std::int64_t newSize) const {
    // kMaxElements is 2^31, which keeps Ubound() within Int32.
    if (newSize > kMaxElements) throw OutOfBoundsException("Int32 array would exceed its largest upper bound");
}

std::int32_t Int32Array::at(std::int64_t i) const {
    checkIndex(i, size() - 1);
    return values_[static_cast<std::size_t>(i)];
}

std::int32_t& Int32Array::at(std::int64_t i) {
    checkIndex(i, size() - 1);
    return values_[static_cast<std::size_t>(i)];
}

void Int32Array::Append(std::int32_t v) {
    checkGrowth(size() + 1);
    values_.push_back(v);
}

void Int32Array::Insert(std::int64_t i, std::int32_t v) {
    checkIndex(i, size());
    checkGrowth(size() + 1);
    values_.insert(values_.begin() + i, v);
}

void Int32Array::Remove(std::int64_t i) {
    checkIndex(i, size() - 1);
    values_.erase(values_.begin() + i);
}

void Int32Array::ResizeTo(std::int64_t ubound) {
    // -1 is allowed and empties the array.
    if (ubound < -1) throw OutOfBoundsException("Int32 array upper bound below -1");
    checkGrowth(ubound + 1);
    // Shrinking drops elements from the end; growing adds zeros.
    values_.resize(static_cast<std::size_t>(ubound + 1), 0);
}
