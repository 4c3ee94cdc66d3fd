#include "patch/ips_patch.h"

#include "patch/patch_limits.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr char Magic[5] = {'P', 'A', 'T', 'C', 'H'};
constexpr char EndMarker[3] = {'E', 'O', 'F'};
// The offset whose three bytes spell "EOF": a record there ends the patch.
constexpr size_t EofOffset = 0x454F46;
constexpr size_t MaxRecordSize = 0xFFFF;
constexpr size_t RecordHeaderSize = 5;
// A run record costs 8 bytes and splits the record around it (5 more); a
// shorter run stays in its record.
constexpr size_t MinRunLength = 14;
// Equal bytes between two differences cost less inside one record than a
// new record header.
constexpr size_t MaxFoldedGap = RecordHeaderSize;

void Put(std::vector<uint8_t>& out, size_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

size_t Get(const uint8_t* at, int bytes)
{
    size_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | at[i];
    return value;
}

bool Differs(const std::vector<uint8_t>& source, const std::vector<uint8_t>& target, size_t at)
{
    return at >= source.size() || source[at] != target[at];
}

class IpsWriter {
public:
    IpsWriter(const std::vector<uint8_t>& target, std::vector<uint8_t>& out) : target_(target), out_(out) {}

    // Writes target bytes [begin, end) as records: runs as run records, the
    // rest as plain records of at most MaxRecordSize bytes.
    void Stretch(size_t begin, size_t end)
    {
        size_t plainStart = begin;
        size_t at = begin;
        while (at < end) {
            size_t run = 1;
            while (at + run < end && target_[at + run] == target_[at])
                ++run;
            if (run >= MinRunLength) {
                Plain(plainStart, at);
                at = Run(at, run);
                plainStart = at;
            } else {
                at += run;
            }
        }
        Plain(plainStart, end);
    }

private:
    void Plain(size_t begin, size_t end)
    {
        while (begin < end) {
            // A record may not start at "EOF": start it a byte earlier,
            // writing that byte's own target value again.
            if (begin == EofOffset)
                --begin;
            const size_t size = std::min(end - begin, MaxRecordSize);
            Put(out_, begin, 3);
            Put(out_, size, 2);
            out_.insert(out_.end(), target_.begin() + begin, target_.begin() + begin + size);
            begin += size;
        }
    }

    // Writes a run of `length` copies of target[at]; returns where it ends.
    size_t Run(size_t at, size_t length)
    {
        const size_t end = at + length;
        if (at == EofOffset) {
            Plain(at, at + 1);  // as the record at EofOffset - 1
            ++at;
        }
        while (at < end) {
            const size_t size = std::min(end - at, MaxRecordSize);
            Put(out_, at, 3);
            Put(out_, 0, 2);
            Put(out_, size, 2);
            out_.push_back(target_[at]);
            at += size;
        }
        return end;
    }

    const std::vector<uint8_t>& target_;
    std::vector<uint8_t>& out_;
};

std::string Damaged(const std::string& what, size_t position)
{
    return "the IPS patch is damaged: " + what + " (patch byte " + std::to_string(position) + ")";
}

}  // namespace

PatchResult CreateIpsPatch(const std::vector<uint8_t>& source, const std::vector<uint8_t>& target)
{
    if (target.size() > MaxIpsFileSize)
        return PatchFailure("an IPS patch cannot describe a file larger than 16 MiB; the target has " +
                            std::to_string(target.size()) + " bytes (use BPS)");
    if (target.size() < source.size() && target.size() >= MaxIpsFileSize)
        return PatchFailure("an IPS patch cannot cut a file to 16 MiB or more (use BPS)");
    std::vector<uint8_t> out(Magic, Magic + sizeof Magic);
    IpsWriter writer(target, out);
    size_t at = 0;
    while (at < target.size()) {
        if (!Differs(source, target, at)) {
            ++at;
            continue;
        }
        // One stretch of differences, with short equal gaps folded in.
        const size_t begin = at;
        size_t end = at + 1;
        size_t scan = end;
        while (scan < target.size() && scan - end <= MaxFoldedGap) {
            if (Differs(source, target, scan))
                end = scan + 1;
            ++scan;
        }
        writer.Stretch(begin, end);
        at = end;
    }
    out.insert(out.end(), EndMarker, EndMarker + sizeof EndMarker);
    if (target.size() < source.size())
        Put(out, target.size(), 3);
    return PatchSuccess(std::move(out));
}

PatchResult ApplyIpsPatch(const std::vector<uint8_t>& patch, const std::vector<uint8_t>& source)
{
    if (patch.size() < sizeof Magic || std::memcmp(patch.data(), Magic, sizeof Magic) != 0)
        return PatchFailure("not an IPS patch: it does not start with \"PATCH\"");
    if (source.size() > MaxPatchFileSize)
        return PatchFailure("an IPS patch is applied only to files of at most " +
                            std::to_string(MaxPatchFileSize >> 20) + " MiB");

    std::vector<uint8_t> output = source;
    size_t at = sizeof Magic;
    for (;;) {
        const size_t recordAt = at;
        if (patch.size() - at < 3)
            return PatchFailure(Damaged("it ends without \"EOF\"", recordAt));
        if (std::memcmp(&patch[at], EndMarker, sizeof EndMarker) == 0)
            break;
        if (patch.size() - at < RecordHeaderSize)
            return PatchFailure(Damaged("a record header is cut off", recordAt));
        const size_t offset = Get(&patch[at], 3);
        size_t size = Get(&patch[at + 3], 2);
        at += RecordHeaderSize;
        const uint8_t* bytes = nullptr;
        uint8_t fill = 0;
        if (size == 0) {
            if (patch.size() - at < 3)
                return PatchFailure(Damaged("a run record is cut off", recordAt));
            size = Get(&patch[at], 2);
            fill = patch[at + 2];
            at += 3;
            if (size == 0)
                return PatchFailure(Damaged("a run record has length 0", recordAt));
        } else {
            if (patch.size() - at < size)
                return PatchFailure(Damaged("a record's bytes are cut off", recordAt));
            bytes = &patch[at];
            at += size;
        }
        // Offsets have 24 bits and sizes 16, so no record grows the output
        // past 16 MiB + 64 KiB whatever the patch says.
        if (output.size() < offset + size)
            output.resize(offset + size, 0);
        if (bytes)
            std::memcpy(&output[offset], bytes, size);
        else
            std::memset(&output[offset], fill, size);
    }
    at += sizeof EndMarker;
    if (at == patch.size())
        return PatchSuccess(std::move(output));
    if (patch.size() - at != 3)
        return PatchFailure(Damaged("bytes follow \"EOF\" that are not a 3-byte size", at));
    const size_t cut = Get(&patch[at], 3);
    if (cut > output.size())
        return PatchFailure("the IPS patch is damaged: it cuts the file to " + std::to_string(cut) +
                            " bytes, beyond the patched file's " + std::to_string(output.size()) + " bytes");
    output.resize(cut);
    return PatchSuccess(std::move(output));
}
