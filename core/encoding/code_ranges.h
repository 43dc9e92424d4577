#pragma once
// Fixed lists of ranges of bytes or codes, for the tables of the encodings.

struct Code_Range {
    unsigned first;
    unsigned last;
};

struct Code_Ranges {
    const Code_Range* ranges;
    int count;

    template <int N>
    constexpr Code_Ranges(const Code_Range (&list)[N]) : ranges(list), count(N)
    {
    }
    bool contain(unsigned code) const;
};
