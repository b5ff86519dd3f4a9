#pragma once
// A ring buffer of ints whose index window slides instead of its values moving.
// Valid indices run from OneBased to OneBased + Length - 1. A TArray made without
// Create is empty (Length 0): GetValue gives 0, SetValue and ShiftRight do nothing.
#include <vector>

struct TArray {
    std::vector<int> Array;
    int Pointer = 0;   // ring position of the first index
    int OneBased = 0;  // number of the first index: 0 or 1
    int Length = 0;

    static TArray Create(int length, int oneBased);
    int GetValue(int i) const;
    void SetValue(int i, int value);
    // After it, GetValue(i + n) returns what GetValue(i) returned before; the first n
    // indices name the oldest elements, which the caller overwrites.
    void ShiftRight(int n);

private:
    // The element of index i, or -1 for an index outside the window.
    int Element(int i) const;
};
