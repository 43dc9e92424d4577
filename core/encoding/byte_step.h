#pragma once
// What one byte did to a stream: the code it completed (0 while a
// character is incomplete or when the byte gives nothing) and whether it
// was acceptable there. `feed_byte` answers with the first, `check_byte`
// with the second, from one state machine per encoding.

struct Byte_Step {
    int code;
    bool accepted;
};
