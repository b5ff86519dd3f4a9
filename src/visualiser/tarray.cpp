/*
 * Index i maps to ring slot (i - OneBased + Pointer) mod Length, so a shift only moves Pointer.
 * With Length 4, OneBased 1 and Pointer 0, ShiftRight(1) sets Pointer to 3, and GetValue(2) then
 * reads slot 0, which held index 1.
 */
#include "visualiser/tarray.h"

TArray TArray::Create(int length, int oneBased)
{
    TArray a;
    a.Length = length > 0 ? length : 0;
    a.Array.assign(std::size_t(a.Length), 0);
    a.OneBased = oneBased;
    return a;
}

int TArray::Element(int i) const
{
    if (Length <= 0 || i < OneBased || i >= OneBased + Length)
        return -1;
    int k = i + Pointer - OneBased;
    // k is at most 2·Length - 2, so one subtraction wraps it.
    if (k >= Length)
        k -= Length;
    return k;
}

int TArray::GetValue(int i) const
{
    const int k = Element(i);
    return k < 0 ? 0 : Array[std::size_t(k)];
}

void TArray::SetValue(int i, int value)
{
    const int k = Element(i);
    if (k >= 0)
        Array[std::size_t(k)] = value;
}

void TArray::ShiftRight(int n)
{
    if (Length <= 0)
        return;  // nothing to slide, and no division by zero
    n %= Length;
    Pointer -= n;
    if (Pointer < 0)
        Pointer += Length;
    if (Pointer >= Length)
        Pointer -= Length;  // a negative n slides the other way
}
