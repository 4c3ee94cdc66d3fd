#include "patch/ips_patch.h"

#include "patch/patch_limits.h"
#include "rom/byte_order.h"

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

size_t Get(const uint8_t* at, int bytes)
{
    return static_cast<size_t>(LoadBE(at, bytes));
}

bool Differs(ByteView source, ByteView target, size_t at)
{
    return at >= source.size() || source[at] != target[at];
}

class IpsWriter {
public:
    IpsWriter(ByteView target, std::vector<uint8_t>& out) : target_(target), out_(out) {}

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
            AppendBE(out_, begin, 3);
            AppendBE(out_, size, 2);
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
            AppendBE(out_, at, 3);
            AppendBE(out_, 0, 2);
            AppendBE(out_, size, 2);
            out_.push_back(target_[at]);
            at += size;
        }
        return end;
    }

    ByteView target_;
    std::vector<uint8_t>& out_;
};

std::string Damaged(const std::string& what, size_t position)
{
    return "the IPS patch is damaged: " + what + " (patch byte " + std::to_string(position) + ")";
}

}  // namespace

PatchResult CreateIpsPatch(ByteView source, ByteView target)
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
        AppendBE(out, target.size(), 3);
    return PatchSuccess(std::move(out));
}

namespace {

// One record: where it writes and how many bytes, its bytes or, for a run,
// the byte it repeats.
struct IpsRecord {
    size_t offset;
    size_t size;
    const uint8_t* bytes; // nullptr for a run
    uint8_t fill;
};

// The records of a patch that starts with "PATCH", front to back, then the
// optional cut size after "EOF".
class IpsRecordReader {
public:
    explicit IpsRecordReader(ByteView patch) : patch_(patch) {}

    // The next record; false at "EOF" with `error` empty, or false with
    // `error` saying where the patch is damaged.
    bool Next(IpsRecord* record, std::string* error)
    {
        const size_t recordAt = at_;
        const size_t left = patch_.size() - at_;
        if (left < 3)
            return Fail(Damaged("it ends without \"EOF\"", recordAt), error);
        if (std::memcmp(&patch_[at_], EndMarker, sizeof EndMarker) == 0) {
            at_ += sizeof EndMarker;
            return false;
        }
        if (left < RecordHeaderSize)
            return Fail(Damaged("a record header is cut off", recordAt), error);
        record->offset = Get(&patch_[at_], 3);
        record->size = Get(&patch_[at_ + 3], 2);
        record->bytes = nullptr;
        record->fill = 0;
        at_ += RecordHeaderSize;
        if (record->size == 0) {
            if (patch_.size() - at_ < 3)
                return Fail(Damaged("a run record is cut off", recordAt), error);
            record->size = Get(&patch_[at_], 2);
            record->fill = patch_[at_ + 2];
            at_ += 3;
            if (record->size == 0)
                return Fail(Damaged("a run record has length 0", recordAt), error);
        } else {
            if (patch_.size() - at_ < record->size)
                return Fail(Damaged("a record's bytes are cut off", recordAt), error);
            record->bytes = &patch_[at_];
            at_ += record->size;
        }
        return true;
    }

    // After "EOF": whether a cut size follows, and which; false when the
    // bytes there are no 3-byte size.
    bool Cut(bool* cuts, size_t* size, std::string* error) const
    {
        *cuts = at_ != patch_.size();
        if (!*cuts)
            return true;
        if (patch_.size() - at_ != 3)
            return Fail(Damaged("bytes follow \"EOF\" that are not a 3-byte size", at_), error);
        *size = Get(&patch_[at_], 3);
        return true;
    }

private:
    static bool Fail(std::string message, std::string* error)
    {
        *error = std::move(message);
        return false;
    }

    ByteView patch_;
    size_t at_ = sizeof Magic;
};

bool IsIpsPatch(ByteView patch)
{
    return patch.size() >= sizeof Magic && std::memcmp(patch.data(), Magic, sizeof Magic) == 0;
}

}  // namespace

PatchResult ApplyIpsPatch(ByteView patch, ByteView source)
{
    if (!IsIpsPatch(patch))
        return PatchFailure("not an IPS patch: it does not start with \"PATCH\"");
    if (source.size() > MaxPatchFileSize)
        return PatchFailure("an IPS patch is applied only to files of at most " +
                            std::to_string(MaxPatchFileSize >> 20) + " MiB");

    std::vector<uint8_t> output(source.begin(), source.end());
    IpsRecordReader reader(patch);
    IpsRecord record;
    std::string error;
    while (reader.Next(&record, &error)) {
        // Offsets have 24 bits and sizes 16, so no record grows the output
        // past 16 MiB + 64 KiB whatever the patch says.
        if (output.size() < record.offset + record.size)
            output.resize(record.offset + record.size, 0);
        if (record.bytes)
            std::memcpy(&output[record.offset], record.bytes, record.size);
        else
            std::memset(&output[record.offset], record.fill, record.size);
    }
    bool cuts = false;
    size_t cut = 0;
    if (!error.empty() || !reader.Cut(&cuts, &cut, &error))
        return PatchFailure(error);
    if (!cuts)
        return PatchSuccess(std::move(output));
    if (cut > output.size())
        return PatchFailure("the IPS patch is damaged: it cuts the file to " + std::to_string(cut) +
                            " bytes, beyond the patched file's " + std::to_string(output.size()) + " bytes");
    output.resize(cut);
    return PatchSuccess(std::move(output));
}

bool SummarizeIpsPatch(ByteView patch, IpsSummary* summary, std::string* error)
{
    *summary = IpsSummary();
    if (!IsIpsPatch(patch)) {
        *error = "not an IPS patch: it does not start with \"PATCH\"";
        return false;
    }
    IpsRecordReader reader(patch);
    IpsRecord record;
    error->clear();
    while (reader.Next(&record, error)) {
        ++summary->records;
        summary->runs += record.bytes == nullptr ? 1 : 0;
        summary->bytesWritten += record.size;
        summary->end = std::max(summary->end, record.offset + record.size);
    }
    return error->empty() && reader.Cut(&summary->cuts, &summary->cutSize, error);
}
