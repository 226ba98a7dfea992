#pragma once
// Searching text sixteen bytes at a time, alike for byte and UTF-16 code units.
#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

template <class Unit>
struct UnitScan {
    static_assert(sizeof(Unit) == 1 || sizeof(Unit) == 2);
    static constexpr int kUnits = 16 / sizeof(Unit);
    // A match mask holds sizeof(Unit) bits per unit; these are its lowest ones.
    static constexpr unsigned kUnitBits = sizeof(Unit) == 1 ? 0xffffu : 0x5555u;

    // The position of a mask's lowest set unit.
    static int first(unsigned mask) { return __builtin_ctz(mask) / static_cast<int>(sizeof(Unit)); }

#if defined(__SSE2__)
    static __m128i splat(Unit c) {
        if constexpr (sizeof(Unit) == 1)
            return _mm_set1_epi8(static_cast<char>(c));
        else
            return _mm_set1_epi16(static_cast<short>(c));
    }
    static __m128i load(const Unit* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    // One bit (the lowest of the unit's) for each unit of `v` equal to `c`'s.
    static unsigned equal(__m128i v, __m128i c) {
        if constexpr (sizeof(Unit) == 1)
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, c)));
        else
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(v, c))) & kUnitBits;
    }
#endif
};

// The first unit in [p + from, p + n) equal to `a` or `b`, or n.
template <class Unit>
qsizetype findEither(const Unit* p, qsizetype from, qsizetype n, Unit a, Unit b) {
    using S = UnitScan<Unit>;
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i av = S::splat(a);
    const __m128i bv = S::splat(b);
    for (; i + S::kUnits <= n; i += S::kUnits) {
        const __m128i v = S::load(p + i);
        if (const unsigned m = S::equal(v, av) | S::equal(v, bv)) return i + S::first(m);
    }
#endif
    for (; i < n; ++i)
        if (p[i] == a || p[i] == b) return i;
    return n;
}

// The first CR or LF in [b + from, b + n), or n.
template <class Unit>
qsizetype findLineEnd(const Unit* b, qsizetype from, qsizetype n) {
    return findEither(b, from, n, Unit('\r'), Unit('\n'));
}

} // namespace platform
