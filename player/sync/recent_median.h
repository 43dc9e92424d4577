#pragma once
// The median of the last `Count` values added: one value far off does not
// move it, while a drift or a step that the values after it share does.
// For two middles, the upper.

#include <algorithm>
#include <array>
#include <cstdint>

template <int Count>
class Recent_Median {
public:
    void clear() { count = next = 0; }

    void add(std::int64_t value)
    {
        values[next] = value;
        next = (next + 1) % Count;
        count = std::min(count + 1, Count);
    }

    // Every value kept moved by `by`.
    void shift(std::int64_t by)
    {
        for (int i = 0; i < count; ++i)
            values[i] += by;
    }

    // 0 without any value.
    std::int64_t median() const
    {
        if (count == 0)
            return 0;
        std::array<std::int64_t, Count> sorted = values;
        std::nth_element(sorted.begin(), sorted.begin() + count / 2, sorted.begin() + count);
        return sorted[count / 2];
    }

private:
    std::array<std::int64_t, Count> values{};
    int count = 0;
    int next = 0;
};
