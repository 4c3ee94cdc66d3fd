#include "patch/bps_patch.h"

#include "patch/crc32.h"
#include "patch/patch_limits.h"
#include "rom/byte_order.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

enum BpsAction : uint64_t { SourceRead = 0, TargetRead = 1, SourceCopy = 2, TargetCopy = 3 };

constexpr char Magic[4] = {'B', 'P', 'S', '1'};
constexpr size_t FooterSize = 12;  // source, target and patch CRC-32
// The shortest patch: magic, three one-byte sizes, footer.
constexpr size_t MinimumPatchSize = sizeof(Magic) + 3 + FooterSize;
constexpr char NotBpsPatch[] = "not a BPS patch: it does not start with \"BPS1\"";

bool IsBpsPatch(ByteView patch)
{
    return patch.size() >= sizeof Magic && std::memcmp(patch.data(), Magic, sizeof Magic) == 0;
}

uint32_t Get32(const uint8_t* at)
{
    return Load32LE(at);
}

// The format's numbers: seven bits a byte, low bits first, the last byte
// marked by its top bit, and each continuation worth one more so that every
// number has exactly one spelling.
void PutNumber(std::vector<uint8_t>& out, uint64_t value)
{
    for (;;) {
        const uint8_t low = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
        if (value == 0) {
            out.push_back(static_cast<uint8_t>(0x80 | low));
            return;
        }
        out.push_back(low);
        --value;
    }
}

// Copy offsets are relative to where the previous copy of the same kind
// ended: magnitude shifted left, sign in bit 0.
void PutOffset(std::vector<uint8_t>& out, int64_t offset)
{
    const uint64_t magnitude = offset < 0 ? 0 - static_cast<uint64_t>(offset) : static_cast<uint64_t>(offset);
    PutNumber(out, magnitude << 1 | (offset < 0 ? 1 : 0));
}

void PutAction(std::vector<uint8_t>& out, BpsAction action, size_t length)
{
    PutNumber(out, (static_cast<uint64_t>(length) - 1) << 2 | action);
}

// ---- Encoder -------------------------------------------------------------

// Matches are looked up by the hash of their first bytes. The source is
// indexed by SourceWindow bytes (three 16-bit script units) at every
// SourceStride-th position, so any stretch of SourceWindow + SourceStride - 1
// bytes or more is found; its first bytes are then recovered by extending the
// match backwards. One position a bucket keeps the index of 8 MiB fast to
// build. The target is indexed only where it differs from the source, where
// translated text repeats in short pieces: by TargetWindow bytes (two units),
// several positions a bucket.
constexpr size_t SourceWindow = 6;
constexpr size_t SourceStride = 2;
constexpr size_t SourceWays = 1;
constexpr size_t TargetWindow = 4;
constexpr size_t TargetWays = 8;
// The target index's size: room for the changed stretches of a translation.
constexpr size_t TargetIndexEntries = size_t{1} << 16;
// An in-place match this long is taken without looking further.
constexpr size_t LongEnough = 64;
// New bytes (inserted code, appended data) hold no copy: after each
// MissesBeforeSkipping looks in a row that found none, the positions looked
// at lie SkipStep bytes further apart (3, 5, ... up to LongestSkip). The
// steps stay odd, so the looks meet both byte parities of the source index,
// and a copy a look lands in is extended back to its first byte. Every
// position still goes into the target index.
constexpr size_t MissesBeforeSkipping = 256;
constexpr size_t SkipStep = 2;
constexpr size_t LongestSkip = 15;

uint64_t Load64(const uint8_t* at)
{
    uint64_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// How many bytes from `a` and `b` agree, at most `limit`. The two may
// overlap (a TargetCopy reads what it writes), which reading the finished
// target gives exactly.
size_t MatchLength(const uint8_t* a, const uint8_t* b, size_t limit)
{
    size_t length = 0;
    while (length + 8 <= limit && Load64(a + length) == Load64(b + length))
        length += 8;
    while (length < limit && a[length] == b[length])
        ++length;
    return length;
}

// Bytes PutNumber writes for `value`.
size_t NumberSize(uint64_t value)
{
    size_t size = 1;
    while ((value >>= 7) != 0) {
        --value;
        ++size;
    }
    return size;
}

size_t OffsetSize(size_t from, size_t relative)
{
    const uint64_t magnitude = from >= relative ? from - relative : relative - from;
    return NumberSize(magnitude << 1 | 1);
}

// Positions by the hash of the `window` bytes there: the latest `ways`
// positions a bucket, newest first. Stored as position + 1, so 0 is empty.
// Needs 8 readable bytes at every position it hashes.
class HashIndex {
public:
    HashIndex(size_t entries, size_t ways, size_t window) : ways_(ways), window_(window)
    {
        bits_ = 10;
        while ((ways << bits_) < entries && bits_ < 24)
            ++bits_;
        slots_.assign(ways << bits_, 0);
    }
    void Insert(const uint8_t* at, uint32_t position)
    {
        uint32_t* bucket = &slots_[Bucket(at) * ways_];
        for (size_t way = ways_ - 1; way > 0; --way)
            bucket[way] = bucket[way - 1];
        bucket[0] = position + 1;
    }
    // Calls `visit(position)` for each position stored for the bytes at `at`.
    template <typename Visit>
    void Find(const uint8_t* at, Visit visit) const
    {
        const uint32_t* bucket = &slots_[Bucket(at) * ways_];
        for (size_t way = 0; way < ways_ && bucket[way] != 0; ++way)
            visit(static_cast<size_t>(bucket[way] - 1));
    }

private:
    size_t Bucket(const uint8_t* at) const
    {
        const uint64_t window = Load64(at) << (8 * (8 - window_));
        return static_cast<size_t>((window * 0x9E3779B97F4A7C15ull) >> (64 - bits_));
    }
    size_t ways_;
    size_t window_;
    int bits_;
    std::vector<uint32_t> slots_;
};

struct Match {
    BpsAction action;
    size_t from;    // where the copied bytes start (in the source or the target)
    size_t at;      // target position of the first byte
    size_t length;
    long gain;      // bytes saved against writing them as TargetRead; <= 0 is no match
};

class BpsEncoder {
public:
    BpsEncoder(ByteView source, ByteView target, std::vector<uint8_t>& out)
        : source_(source.data()), sourceSize_(source.size()), target_(target.data()),
          targetSize_(target.size()), out_(out), targetIndex_(TargetIndexEntries, TargetWays, TargetWindow)
    {
    }

    void Encode()
    {
        size_t at = 0;
        size_t misses = 0;  // looks in a row that found no copy saving anything
        while (at < targetSize_) {
            const Match match = BestMatchAt(at);
            // A better match one byte on is worth a literal byte here.
            const bool betterNext = match.gain > 0 && match.length < LongEnough && at + 1 < targetSize_ &&
                                    BestMatchAt(at + 1).gain > match.gain;
            if (match.gain <= 0 || betterNext) {
                misses = match.gain <= 0 ? misses + 1 : 0;
                const size_t step = misses < MissesBeforeSkipping
                                        ? 1
                                        : std::min(1 + SkipStep * (misses / MissesBeforeSkipping), LongestSkip);
                const size_t next = std::min(at + step, targetSize_);
                for (; at < next; ++at)
                    if (at + 8 <= targetSize_)
                        targetIndex_.Insert(target_ + at, static_cast<uint32_t>(at));
                continue;
            }
            misses = 0;
            FlushLiterals(match.at);
            Emit(match);
            // Short copies lie among changed bytes, where later text may
            // repeat them; long stretches are left out of the index.
            if (match.length < LongEnough)
                for (size_t covered = at; covered < match.at + match.length && covered + 8 <= targetSize_; ++covered)
                    targetIndex_.Insert(target_ + covered, static_cast<uint32_t>(covered));
            at = match.at + match.length;
            literalStart_ = at;
        }
        FlushLiterals(targetSize_);
    }

private:
    Match BestMatchAt(size_t at)
    {
        const size_t targetLeft = targetSize_ - at;
        Match best{SourceRead, at, at, 0, 0};

        // The common case: the files agree in place.
        if (at < sourceSize_) {
            const size_t length = MatchLength(source_ + at, target_ + at, std::min(sourceSize_ - at, targetLeft));
            if (length >= LongEnough) {
                // Skipped literal bytes may agree in place as well.
                size_t back = 0;
                while (at - back > literalStart_ && source_[at - back - 1] == target_[at - back - 1])
                    ++back;
                return Match{SourceRead, at - back, at - back, length + back, 1};
            }
            Consider(best, SourceRead, at, at, length);
        }
        // Bytes moved by an insertion or a deletion: the source where the
        // previous SourceCopy ended; and the target where the previous
        // TargetCopy ended.
        if (sourceRelative_ < sourceSize_)
            Consider(best, SourceCopy, sourceRelative_, at, std::min(sourceSize_ - sourceRelative_, targetLeft));
        if (targetRelative_ < at)
            Consider(best, TargetCopy, targetRelative_, at, targetLeft);
        // A run: the byte just written, repeated.
        if (at > 0)
            Consider(best, TargetCopy, at - 1, at, targetLeft);
        if (best.length >= LongEnough || targetLeft < 8)
            return best;

        SourceIndex().Find(target_ + at, [&](size_t found) {
            Consider(best, SourceCopy, found, at, std::min(sourceSize_ - found, targetLeft));
        });
        targetIndex_.Find(target_ + at, [&](size_t found) {
            if (found < at)
                Consider(best, TargetCopy, found, at, targetLeft);
        });
        return best;
    }

    // Measures the candidate copy of `limit` bytes at most from `from` to
    // `at` and keeps it in `best` if it saves more.
    void Consider(Match& best, BpsAction action, size_t from, size_t at, size_t limit) const
    {
        const uint8_t* base = action == TargetCopy ? target_ : source_;
        size_t length = action == SourceRead ? limit : MatchLength(base + from, target_ + at, limit);
        // Take back bytes still waiting to be written as literals.
        size_t back = 0;
        if (action != SourceRead) {
            while (at - back > literalStart_ && from - back > 0 && base[from - back - 1] == target_[at - back - 1])
                ++back;
        }
        length += back;
        if (length == 0)
            return;
        long cost = static_cast<long>(NumberSize((static_cast<uint64_t>(length) - 1) << 2));
        if (action == SourceCopy)
            cost += static_cast<long>(OffsetSize(from - back, sourceRelative_));
        else if (action == TargetCopy)
            cost += static_cast<long>(OffsetSize(from - back, targetRelative_));
        // Literals on both sides: the one TargetRead becomes two.
        if (at - back > literalStart_ && at - back + length < targetSize_)
            cost += 1;
        const long gain = static_cast<long>(length) - cost;
        if (gain > best.gain)
            best = Match{action, from - back, at - back, length, gain};
    }

    // The source's index, built the first time a copy is looked up there: a
    // target that only agrees with the source in place, or one cut short,
    // never needs it.
    const HashIndex& SourceIndex()
    {
        if (!sourceIndex_) {
            sourceIndex_.emplace(sourceSize_ / SourceStride, SourceWays, SourceWindow);
            for (size_t at = 0; at + 8 <= sourceSize_; at += SourceStride)
                sourceIndex_->Insert(source_ + at, static_cast<uint32_t>(at));
        }
        return *sourceIndex_;
    }

    void FlushLiterals(size_t end)
    {
        if (end == literalStart_)
            return;
        PutAction(out_, TargetRead, end - literalStart_);
        out_.insert(out_.end(), target_ + literalStart_, target_ + end);
        literalStart_ = end;
    }

    void Emit(const Match& match)
    {
        PutAction(out_, match.action, match.length);
        if (match.action == SourceCopy) {
            PutOffset(out_, static_cast<int64_t>(match.from) - static_cast<int64_t>(sourceRelative_));
            sourceRelative_ = match.from + match.length;
        } else if (match.action == TargetCopy) {
            PutOffset(out_, static_cast<int64_t>(match.from) - static_cast<int64_t>(targetRelative_));
            targetRelative_ = match.from + match.length;
        }
    }

    const uint8_t* source_;
    size_t sourceSize_;
    const uint8_t* target_;
    size_t targetSize_;
    std::vector<uint8_t>& out_;
    std::optional<HashIndex> sourceIndex_;
    HashIndex targetIndex_;
    size_t literalStart_ = 0;   // first target byte no action covers yet
    size_t sourceRelative_ = 0; // where the previous SourceCopy ended
    size_t targetRelative_ = 0; // where the previous TargetCopy ended
};

// ---- Decoder -------------------------------------------------------------

// Reads a patch from `start` (the header after the magic, or the actions) up
// to `end`, the footer's start, from front to back.
class BpsReader {
public:
    BpsReader(const uint8_t* data, size_t start, size_t end) : data_(data), end_(end), at_(start) {}
    size_t position() const { return at_; }
    bool AtEnd() const { return at_ == end_; }
    void Skip(size_t count) { at_ += count; }
    size_t Left() const { return end_ - at_; }
    const uint8_t* Here() const { return data_ + at_; }

    // False when the number runs past the body or does not fit 64 bits.
    bool Number(uint64_t* value)
    {
        uint64_t result = 0;
        uint64_t shift = 1;
        for (;;) {
            if (at_ == end_)
                return false;
            const uint8_t byte = data_[at_++];
            const uint64_t part = byte & 0x7F;
            if (part != 0 && part > (UINT64_MAX - result) / shift)
                return false;
            result += part * shift;
            if (byte & 0x80)
                break;
            if (shift > (UINT64_MAX >> 7))
                return false;
            shift <<= 7;
            if (result > UINT64_MAX - shift)
                return false;
            result += shift;
        }
        *value = result;
        return true;
    }

private:
    const uint8_t* data_;
    size_t end_;
    size_t at_;
};

std::string Damaged(const std::string& what, size_t position)
{
    return "the BPS patch is damaged: " + what + " (patch byte " + std::to_string(position) + ")";
}

// The patch checked as a file, and its footer: the magic, room for a header
// and the footer, and the patch's own CRC-32. Before anything the patch says
// is believed, so that a patch cut short or changed on its way says so,
// rather than blaming the image for a footer that is not one.
bool ReadFooter(ByteView patch, BpsHeader* header, std::string* error)
{
    if (!IsBpsPatch(patch)) {
        *error = NotBpsPatch;
        return false;
    }
    if (patch.size() < MinimumPatchSize) {
        *error = "the BPS patch is damaged (truncated): its " + std::to_string(patch.size()) +
                 " bytes cannot hold a header and the checksums";
        return false;
    }
    const size_t bodyEnd = patch.size() - FooterSize;
    header->sourceCrc = Get32(&patch[bodyEnd]);
    header->targetCrc = Get32(&patch[bodyEnd + 4]);
    header->patchCrc = Get32(&patch[bodyEnd + 8]);
    const uint32_t actualPatchCrc = Crc32(patch.data(), bodyEnd + 8);
    if (actualPatchCrc != header->patchCrc) {
        *error = "the BPS patch is damaged (its checksum does not match; truncated or changed): it should have "
                 "CRC32 " + Crc32Text(header->patchCrc) + ", its bytes give " + Crc32Text(actualPatchCrc);
        return false;
    }
    return true;
}

// The header after the magic, of a patch ReadFooter passed: the sizes and
// the metadata, and where the first action starts.
bool ReadSizes(ByteView patch, BpsHeader* header, size_t* actionsStart, std::string* error)
{
    BpsReader reader(patch.data(), sizeof Magic, patch.size() - FooterSize);
    uint64_t metadataSize;
    if (!reader.Number(&header->sourceSize) || !reader.Number(&header->targetSize) ||
        !reader.Number(&metadataSize)) {
        *error = Damaged("its header ends early or holds a number too large", reader.position());
        return false;
    }
    if (metadataSize > reader.Left()) {
        *error = Damaged("its metadata runs past its end", reader.position());
        return false;
    }
    header->metadata.assign(reinterpret_cast<const char*>(reader.Here()), static_cast<size_t>(metadataSize));
    *actionsStart = reader.position() + static_cast<size_t>(metadataSize);
    return true;
}

// Moves a copy position by a signed offset read from the patch; false when
// it would leave 0..limit.
bool MoveBy(uint64_t encoded, size_t limit, size_t* position)
{
    const uint64_t magnitude = encoded >> 1;
    if (encoded & 1) {
        if (magnitude > *position)
            return false;
        *position -= static_cast<size_t>(magnitude);
    } else {
        if (magnitude > limit - *position)
            return false;
        *position += static_cast<size_t>(magnitude);
    }
    return true;
}

}  // namespace

PatchResult CreateBpsPatch(ByteView source, ByteView target,
                           const std::string& metadata)
{
    if (source.size() > MaxPatchFileSize || target.size() > MaxPatchFileSize)
        return PatchFailure("a BPS patch is made only between files of at most " +
                            std::to_string(MaxPatchFileSize >> 20) + " MiB");
    std::vector<uint8_t> out(Magic, Magic + sizeof Magic);
    PutNumber(out, source.size());
    PutNumber(out, target.size());
    PutNumber(out, metadata.size());
    out.insert(out.end(), metadata.begin(), metadata.end());
    BpsEncoder(source, target, out).Encode();
    Append32LE(out, Crc32(source.data(), source.size()));
    Append32LE(out, Crc32(target.data(), target.size()));
    Append32LE(out, Crc32(out.data(), out.size()));
    return PatchSuccess(std::move(out));
}

bool ReadBpsHeader(ByteView patch, BpsHeader* header, std::string* error)
{
    size_t actionsStart;
    return ReadFooter(patch, header, error) && ReadSizes(patch, header, &actionsStart, error);
}

PatchResult ApplyBpsPatch(ByteView patch, ByteView source)
{
    BpsHeader header;
    std::string error;
    if (!ReadFooter(patch, &header, &error))
        return PatchFailure(error);
    // A whole patch: only now is a source checksum that differs the image's,
    // and it is the user's mistake to fix before anything the header says.
    const uint32_t actualSource = Crc32(source.data(), source.size());
    if (actualSource != header.sourceCrc && actualSource == header.targetCrc)
        return PatchFailure("this image is already what this patch makes (CRC32 " + Crc32Text(actualSource) +
                            "): it was patched before, so there is nothing to apply");
    if (actualSource != header.sourceCrc)
        return PatchFailure("this patch is for another image: it expects an image with CRC32 " +
                            Crc32Text(header.sourceCrc) + ", this one has CRC32 " + Crc32Text(actualSource));
    size_t actionsStart;
    if (!ReadSizes(patch, &header, &actionsStart, &error))
        return PatchFailure(error);
    if (header.sourceSize != source.size())
        return PatchFailure("this patch is for a file of " + std::to_string(header.sourceSize) +
                            " bytes, the image has " + std::to_string(source.size()) + " bytes");
    if (header.targetSize > MaxPatchFileSize)
        return PatchFailure("the BPS patch declares a target of " + std::to_string(header.targetSize) +
                            " bytes, more than the " + std::to_string(MaxPatchFileSize >> 20) + " MiB limit");

    BpsReader reader(patch.data(), actionsStart, patch.size() - FooterSize);
    const size_t outputSize = static_cast<size_t>(header.targetSize);
    std::vector<uint8_t> output;
    output.reserve(outputSize);
    size_t sourceRelative = 0;
    size_t targetRelative = 0;
    while (!reader.AtEnd()) {
        const size_t actionAt = reader.position();
        uint64_t command;
        if (!reader.Number(&command))
            return PatchFailure(Damaged("an action ends early or holds a number too large", actionAt));
        const uint64_t action = command & 3;
        const uint64_t length = (command >> 2) + 1;
        const size_t written = output.size();
        if (length > outputSize - written)
            return PatchFailure(Damaged("an action writes past the target's end", actionAt));
        const size_t count = static_cast<size_t>(length);

        if (action == SourceRead) {
            if (written > source.size() || count > source.size() - written)
                return PatchFailure(Damaged("a SourceRead reads past the source's end", actionAt));
            output.insert(output.end(), source.begin() + written, source.begin() + written + count);
        } else if (action == TargetRead) {
            if (count > reader.Left())
                return PatchFailure(Damaged("a TargetRead runs past the patch's end", actionAt));
            output.insert(output.end(), reader.Here(), reader.Here() + count);
            reader.Skip(count);
        } else {
            uint64_t offset;
            if (!reader.Number(&offset))
                return PatchFailure(Damaged("a copy offset ends early or is too large", actionAt));
            if (action == SourceCopy) {
                if (!MoveBy(offset, source.size(), &sourceRelative) || count > source.size() - sourceRelative)
                    return PatchFailure(Damaged("a SourceCopy reads outside the source", actionAt));
                output.insert(output.end(), source.begin() + sourceRelative,
                              source.begin() + sourceRelative + count);
                sourceRelative += count;
            } else {
                // May overlap what it writes, so byte by byte from bytes
                // already written.
                if (!MoveBy(offset, written, &targetRelative) || targetRelative >= written)
                    return PatchFailure(Damaged("a TargetCopy reads outside what was written", actionAt));
                for (size_t i = 0; i < count; ++i)
                    output.push_back(output[targetRelative++]);
            }
        }
    }
    if (output.size() != outputSize)
        return PatchFailure("the BPS patch is damaged: it writes " + std::to_string(output.size()) +
                            " of the target's " + std::to_string(outputSize) + " bytes");
    const uint32_t actualTarget = Crc32(output.data(), output.size());
    if (actualTarget != header.targetCrc)
        return PatchFailure("the patched image is wrong: it has CRC32 " + Crc32Text(actualTarget) +
                            ", the patch expects " + Crc32Text(header.targetCrc));
    return PatchSuccess(std::move(output));
}
