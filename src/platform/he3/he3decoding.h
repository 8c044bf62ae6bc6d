#pragma once

// The pieces of the HE3 decoder. The tree is rebuilt from the codes in the
// stream, then turned into a table that looks at the next TableBits bits and
// gives every whole code they hold (up to six symbols) and the bits taken
// (he3table.cpp); runs of table steps decode the data (he3run.cpp). The file
// decoder reads the stream through a moving window (he3stream.cpp) and
// decodes segments of each block side by side (he3blocks.cpp). A stream is
// trusted in nothing: every read is bounds-checked and a walk off the tree is
// an error.
#include "he3internal.h"

#include <array>
#include <vector>

namespace he3::detail {

struct TreeNode
{
    int child[2] = {-1, -1}; // left (bit 0), right (bit 1)
    int value = -1;
};

// One table entry in a word: the bits the entry takes in bits 0..5, up to
// six symbols in bits 8..55 and their count in bits 56..63. An entry with
// no symbol takes no bit: its first code runs longer than the table looks
// (bit 6; the node reached in bits 8..23) or leaves the tree (bit 7).
constexpr int TableBits = 12;
constexpr quint64 TableMask = (quint64(1) << TableBits) - 1;
constexpr int MaxPerEntry = 6;
constexpr quint64 LongerMark = 1 << 6;
constexpr quint64 OffTreeMark = 1 << 7;

// Why a run of decoding ended.
enum class Stop
{
    Done,    // the stop position, the symbols wanted or the end of the loads
    OffTree, // a code that is not in the table
    RanOut,  // a code running past the readable bits
};

// The code of a stream: its tree, the lengths of its codes and its table.
struct Decoder
{
    std::vector<TreeNode> tree;
    std::array<int, 256> lengths{};
    std::vector<quint64> table;

    void buildTable();
    quint64 entryFor(quint64 pattern) const;
    // Walks bit by bit from node until a value is met: the value, or -1 when
    // the readable bits run out first, or -2 off the tree.
    int walk(const uchar *in, qint64 endBit, qint64 &bit, int node) const;
    // Moves a position back over the codes of the symbols given.
    qint64 bitsOf(const uchar *symbols, qint64 count) const;
};

[[noreturn]] void fail(Stop stop);

// What the header of a coded stream gives.
struct Header
{
    int checksum = 0;
    qint64 length = 0;
    qint64 dataStart = 0;
};

// Reads the header of a coded stream of n bytes, of which the first
// `available` are at `in`, and builds the decoder.
Header readHeader(const uchar *in, qint64 available, qint64 n, Decoder &d);

// Room an output buffer needs behind the symbols wanted: a stride of table
// steps may give up to 4 * MaxPerEntry more, each step storing eight bytes.
constexpr qint64 OutSlack = 64;

// Where decoding may read: eight-byte loads starting up to lastLoad, single
// bits up to endBit.
struct Input
{
    const uchar *in;
    qint64 lastLoad;
    qint64 endBit;
};

// One run of decoding: its position, its output, and where it stops (when
// `want` symbols are out, a few more may follow).
struct Run
{
    qint64 bit;
    uchar *out;
    qint64 produced;
    qint64 want;
    qint64 stopBit;
};

// Decodes until the run's stop (see Run), or the next load would start past
// the input's last. On an error the run stands before the code that failed.
Stop decodeRun(const Decoder &d, const Input &input, Run &run);

// Two runs side by side, so that their chains of dependent table steps
// overlap; returns when either cannot take a plain stride.
void decodeTwo(const Decoder &d, const Input &input, Run &a, Run &b);

// ---- File to file ------------------------------------------------------

// The stream is read in blocks; the bytes not yet decoded at the end of one
// block are carried in front of the next. Zero bytes follow the data of each
// block so that the last one can be decoded with whole loads; the decoder
// checks at the end that it took no bits from them.
constexpr qint64 InBlock = DecodeBlock;
constexpr qint64 Carry = 128;
constexpr qint64 Pad = 64;
// Bytes kept back from the end of a block that is not the last: a stride
// with its load, and the longest code (255 bits).
constexpr qint64 Margin = 64;

// The stream file in a window of bytes that moves forward block by block;
// the next block is read on a thread while this one is decoded.
class StreamWindow
{
public:
    StreamWindow(const QString &path, const QString &where);

    qint64 size() const { return m_file.size(); }
    const uchar *data() const { return m_data; }
    // Bytes of the stream at data(); Pad zero bytes follow them.
    qint64 available() const { return m_available; }
    bool atEnd() const { return m_atEnd; }
    // Position of data() in the file.
    qint64 offset() const { return m_offset; }

    // Moves on to the next block, keeping the bytes from `from` on.
    void advance(qint64 from);

private:
    void settle(int buffer, qint64 kept);

    InputFile m_file;
    RawBuffer m_buffers[2];
    int m_current = 0;
    uchar *m_data = nullptr;
    qint64 m_available = 0;
    qint64 m_offset = 0;
    qint64 m_gotNext = 0;
    qint64 m_read = 0;
    bool m_atEnd = false;
    Background m_reader{1}; // last: stopped before the buffers go
};

struct Range
{
    const uchar *data;
    qint64 size;
};

// Hands the decoded data on, range by range in order, to a consumer on a
// thread of its own (writing or comparing); keeps the XOR of all bytes for
// the checksum. One batch of ranges is handed on at a time: post() returns
// once the batch before is done, so its buffers are free again.
class Output
{
public:
    using Consumer = std::function<void(const uchar *, qint64)>;
    explicit Output(Consumer consume) : m_consume(std::move(consume)) {}

    void post(std::vector<Range> ranges);
    uchar finish();
    // Stops handing on, for buffers about to go.
    void cancel() noexcept { m_worker.cancel(); }

private:
    Consumer m_consume;
    uchar m_sum = 0;
    Background m_worker{1};
};

// Decodes the whole data section from the window into the output, block by
// block, and waits for the output to take it all; returns the XOR of the
// bytes handed on.
uchar decodeBlocks(const Decoder &d, const Header &h, StreamWindow &window, Output &output,
                   FileProgress &progress);

} // namespace he3::detail
