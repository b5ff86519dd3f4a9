#pragma once
// A memory stream whose block grows as it is written, used to build text before it is
// stored as an archive entry. The stream is only ever appended to. The block grows to
// 1.5 times the size it must hold, so building n lines costs a logarithmic number of
// copies.
#include <QByteArrayView>

#include <cstdint>
#include <memory>

class TDynRamStream {
public:
    static constexpr double RAM_DOUBLER = 1.5;

    // Uses `block` (taking it over; it must come from malloc) when given, else allocates
    // `size` bytes when `size` > 0. The capacity is `size` either way.
    static std::unique_ptr<TDynRamStream> Create(void* block, int size, int readable, int writeable);

    TDynRamStream() = default;
    ~TDynRamStream() { Close(); }
    TDynRamStream(const TDynRamStream&) = delete;
    TDynRamStream& operator=(const TDynRamStream&) = delete;

    // Appends `count` bytes; the number written (0 when count <= 0, not writeable, or the
    // block cannot grow).
    int Write(const void* data, int count);
    int Write(QByteArrayView bytes) { return Write(bytes.data(), int(bytes.size())); }
    // Frees the block; position, size and capacity become 0.
    void Close();

    int Position() const { return position; }
    int Size() const { return size; }
    int Capacity() const { return _max; }
    bool Readable() const { return readable; }
    QByteArrayView Bytes() const { return QByteArrayView(block, size); }

protected:
    void Init(void* block, int size, int readable, int writeable);

private:
    char* block = nullptr;
    int position = 0;
    int size = 0;
    int _max = 0;
    bool readable = false;
    bool writeable = false;
};

// The station editor's stream for station_id.txt and the empty "custom" entry: the same
// design, a type of its own.
class TDynRamStream2 : public TDynRamStream {
public:
    static std::unique_ptr<TDynRamStream2> Create(void* block, int size, int readable, int writeable);
};
