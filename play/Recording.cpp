/*
 * Records each call made to the game, with its input, clock readings, map shelf answers and a hash
 * of the resulting state, and replays such a record to find the first frame that turns out
 * differently. While recording, RecordingClock and RecordingShelf pass the real answers on and
 * note them in the current frame, which FrameWriter appends to the bytes. Decode turns the bytes
 * back into a Recording through Reader and FrameReader, and Verify runs its frames against
 * ReplayClock and ReplayShelf. Frames are stored as differences from earlier ones, so they must be
 * written, read and replayed in order from the first.
 */
#include "play/Recording.h"

#include <algorithm>
#include <utility>

#include "map/MapText.h"

namespace {

constexpr std::string_view kMagic = "KABLOOM REPLAY\n";

// A map file's name is a file name: no longer than this on any file system we run on.
constexpr size_t kNameLimit = 4096;

// Readings that all stand at the frame's now are written as their count alone: at most this many.
constexpr size_t kReadingsAtBaseLimit = 4096;

// The first byte of each frame: what it is and which of its parts follow. 0 is the end mark.
enum FrameTag : uint8_t {
    kTagStep = 0x01,
    kTagNewGame = 0x02,
    kTagIntents = 0x04,   // the intents differ from the last step's and follow
    kTagReadings = 0x08,
    kTagAnswers = 0x10,
    kTagReadingsAtBase = 0x20,  // every reading is the base (the frame's now): only their count follows
    kTagKnown = 0x3f,
};

// The first byte of each answer: what was asked, and whether it succeeded. The values are part of
// the file format, so a new kind goes at the end; reordering them would make existing files read
// wrongly.
enum AnswerTag : uint8_t { kListFailed, kListNames, kReadFailed, kReadText };

constexpr int kSeatBits = 5;
constexpr int kFunctionKeyCount = 6;
// Must stay below 32, as the bits travel in a uint32_t and ReadStep shifts 1u by this count: five
// seats give 5 * 5 + 6 = 31, a sixth would give 36.
constexpr int kIntentBits = kSeatCount * kSeatBits + kFunctionKeyCount;

// ---- writing

void PutVarint(std::string& bytes, uint64_t value)
{
    // Seven bits go into each byte, lowest first, and the top bit says that more follow: 300
    // becomes 0xAC 0x02. Zero skips the loop and still takes one byte.
    while (value >= 0x80) {
        bytes.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    bytes.push_back(static_cast<char>(value));
}

// Folds the sign into the lowest bit so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3. Without it -1 would be 0xFFFFFFFF and take five bytes.
uint32_t Zigzag(int32_t value)
{
    return (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
}

// The lowest bit picks the mask, 0 or -1: 3 gives 1 ^ -1 = -2, and 2 gives 1 ^ 0 = 1.
int32_t Unzigzag(uint32_t value)
{
    return static_cast<int32_t>(value >> 1) ^ -static_cast<int32_t>(value & 1);
}

void PutSigned(std::string& bytes, int32_t value) { PutVarint(bytes, Zigzag(value)); }

// The length comes first, so the text may hold any byte, line ends and zeros included.
void PutString(std::string& bytes, std::string_view text)
{
    PutVarint(bytes, text.size());
    bytes.append(text);
}

// Eight bytes, lowest first, whatever the machine's byte order. A hash uses its high bits as often
// as its low ones, so a varint would mostly be longer.
void PutHash(std::string& bytes, uint64_t hash)
{
    for (int shift = 0; shift < 64; shift += 8)
        bytes.push_back(static_cast<char>((hash >> shift) & 0xff));
}

// A reading as its distance from the base, most often 0: signed, so a reading a little before the
// base stays short too.
void PutReading(std::string& bytes, uint32_t reading, uint32_t base)
{
    // The unsigned difference wraps, so a clock passing its upper end stays cheap: reading 5
    // against base 0xFFFFFFFE is a distance of 7.
    PutSigned(bytes, static_cast<int32_t>(reading - base));
}

// Packs the seats first, five bits each, then the six function keys. The order of the put calls is
// the file format and must match IntentsOf; a second seat's left alone is bit 5 + 2 = 7, so 128.
uint32_t IntentBits(const Intents& intents)
{
    uint32_t bits = 0;
    int bit = 0;
    const auto put = [&](bool on) {
        if (on)
            bits |= 1u << bit;
        ++bit;
    };
    for (const SeatIntents& seat : intents.seats) {
        put(seat.up);
        put(seat.down);
        put(seat.left);
        put(seat.right);
        put(seat.bomb);
    }
    put(intents.start);
    put(intents.pause);
    put(intents.newMap);
    put(intents.switchMode);
    put(intents.mute);
    put(intents.quit);
    return bits;
}

Intents IntentsOf(uint32_t bits)
{
    Intents intents;
    int bit = 0;
    // Each call moves on to the next bit, so the order of the statements below decides which
    // intent gets which bit.
    const auto take = [&]() { return ((bits >> bit++) & 1) != 0; };
    for (SeatIntents& seat : intents.seats) {
        seat.up = take();
        seat.down = take();
        seat.left = take();
        seat.right = take();
        seat.bomb = take();
    }
    intents.start = take();
    intents.pause = take();
    intents.newMap = take();
    intents.switchMode = take();
    intents.mute = take();
    intents.quit = take();
    return intents;
}

// A list that failed and a list without names get different tags, since the game can tell them
// apart. A read keeps its name even when it failed, so that ReplayShelf can check which map was
// asked for.
void PutAnswer(std::string& bytes, const ShelfAnswer& answer)
{
    if (answer.kind == ShelfAnswer::Kind::List) {
        bytes.push_back(static_cast<char>(answer.names ? kListNames : kListFailed));
        if (answer.names) {
            PutVarint(bytes, answer.names->size());
            for (const std::string& name : *answer.names)
                PutString(bytes, name);
        }
        return;
    }
    bytes.push_back(static_cast<char>(answer.text ? kReadText : kReadFailed));
    PutString(bytes, answer.name);
    if (answer.text)
        PutString(bytes, *answer.text);
}

// ---- reading

// Reads the parts of the file in order; the first fault stops it and is kept.
class Reader {
public:
    // Keeps only a view: the bytes must outlive the reader.
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    bool Failed() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }
    size_t Left() const { return m_bytes.size() - m_position; }
    bool AtEnd() const { return m_position == m_bytes.size(); }
    // The frame set here serves only to name the place in an error; Decode sets it before each
    // tag.
    void SetFrame(size_t frame) { m_frame = frame; }
    void SetAfterEnd() { m_frame = kAfterEnd; }

    // Returns false so that a caller can report and give up in one statement. The message reads
    // like "damaged replay: cut short (in frame 12)"; a later fault does not replace it.
    bool Fail(std::string_view what)
    {
        if (!Failed())
            m_error = "damaged replay: " + std::string(what) + " (" + Place() + ")";
        return false;
    }

    // Refuses to go on after a fault, and the varint-based reads below inherit that by taking
    // their bytes here.
    bool Byte(uint8_t& value)
    {
        if (Failed())
            return false;
        if (AtEnd())
            return Fail("cut short");
        value = static_cast<uint8_t>(m_bytes[m_position++]);
        return true;
    }

    // Only the shortest form of a number is taken, so that a file reads back as the bytes it was.
    bool Varint(uint64_t& value, uint64_t limit)
    {
        value = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t byte = 0;
            if (!Byte(byte))
                return false;
            // Nine bytes carry 63 bits, so the tenth has room for one more. The check also ends
            // the loop, because a tenth byte asking for an eleventh has its top bit set and is
            // above 1.
            if (shift == 63 && byte > 1)
                return Fail("a number too large");
            value |= static_cast<uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) {
                // A last byte of 0 adds nothing: 0x80 0x00 would be a second way to write 0. A
                // single 0 byte is the proper form, hence shift > 0.
                if (byte == 0 && shift > 0)
                    return Fail("a number written long");
                break;
            }
        }
        if (value > limit)
            return Fail("a number too large");
        return true;
    }

    // The limit never exceeds 32 bits, so the narrowing below loses nothing.
    bool U32(uint32_t& value, uint32_t limit = UINT32_MAX)
    {
        uint64_t wide = 0;
        if (!Varint(wide, limit))
            return false;
        value = static_cast<uint32_t>(wide);
        return true;
    }

    bool Signed(int32_t& value)
    {
        uint32_t bits = 0;
        if (!U32(bits))
            return false;
        value = Unzigzag(bits);
        return true;
    }

    // Any other byte would also have to mean true and would then be written back as 1, changing
    // the file.
    bool Flag(bool& value)
    {
        uint8_t byte = 0;
        if (!Byte(byte))
            return false;
        if (byte > 1)
            return Fail("a flag that is neither 0 nor 1");
        value = byte == 1;
        return true;
    }

    // A count of things that each take at least `eachAtLeast` bytes: never more than the bytes left
    // can hold.
    bool Count(size_t& count, size_t eachAtLeast)
    {
        uint64_t value = 0;
        if (!Varint(value, UINT64_MAX))
            return false;
        // Dividing the bytes left avoids the overflow that multiplying a huge count could cause.
        // With 10 bytes left and 3 for each thing, at most 3 are accepted. eachAtLeast must not be
        // 0.
        if (value > Left() / eachAtLeast)
            return Fail("a count larger than the file can hold");
        count = static_cast<size_t>(value);
        return true;
    }

    // Count has already held the size to the bytes left, so substr yields the full length and the
    // position stays within the data.
    bool String(std::string& text, size_t limit)
    {
        size_t size = 0;
        if (!Count(size, 1))
            return false;
        if (size > limit)
            return Fail("a text too long");
        text.assign(m_bytes.substr(m_position, size));
        m_position += size;
        return true;
    }

    bool Hash(uint64_t& hash)
    {
        if (Failed())
            return false;
        if (Left() < 8)
            return Fail("cut short");
        hash = 0;
        // Each char goes through uint8_t first; a negative char widened directly would set all the
        // higher bits of the hash.
        for (int shift = 0; shift < 64; shift += 8)
            hash |= static_cast<uint64_t>(static_cast<uint8_t>(m_bytes[m_position++])) << shift;
        return true;
    }

    // Must be the first read, as it looks at the start of the data and sets the position itself.
    // It writes m_error directly because a file without the mark is not a damaged replay but
    // something else.
    bool Magic()
    {
        if (m_bytes.substr(0, kMagic.size()) != kMagic) {
            m_error = "not a Kabloom replay";
            return false;
        }
        m_position = kMagic.size();
        return true;
    }

private:
    // Two values at the top of size_t stand for places outside the frames, where no frame number
    // can reach.
    static constexpr size_t kHeader = SIZE_MAX;
    static constexpr size_t kAfterEnd = SIZE_MAX - 1;

    std::string Place() const
    {
        if (m_frame == kHeader)
            return "in the header";
        if (m_frame == kAfterEnd)
            return "after the end mark";
        return "in frame " + std::to_string(m_frame);
    }

    std::string_view m_bytes;
    size_t m_position = 0;
    size_t m_frame = kHeader;
    std::string m_error;
};

bool ReadTiming(Reader& reader, Timing& timing)
{
    return reader.Signed(timing.milliseconds) && reader.Flag(timing.missing);
}

// Refuses values out of range before a game is started with them; 0 is allowed for both the wins
// and the round time.
bool ReadMatchRules(Reader& reader, MatchRules& match)
{
    if (!reader.Signed(match.wins) || !reader.Signed(match.roundSeconds))
        return false;
    if (match.wins < 0 || match.wins > MatchRules::kMostWins)
        return reader.Fail("a match of " + std::to_string(match.wins) + " wins");
    if (match.roundSeconds < 0)
        return reader.Fail("a negative round time");
    return true;
}

// Reads in the order EncodeHeader writes: the four timings, the cells, then the count of eatable
// ones. Cells are appended, so the rules passed in should have none yet.
bool ReadRules(Reader& reader, PlayRules& rules)
{
    Timings& timings = rules.timings;
    if (!ReadTiming(reader, timings.step) || !ReadTiming(reader, timings.bombFuse)
        || !ReadTiming(reader, timings.bombFlicker) || !ReadTiming(reader, timings.blast))
        return false;
    size_t count = 0;
    // A cell takes at least three bytes: one each for the index, the flags and the item.
    if (!reader.Count(count, 3))
        return false;
    for (size_t i = 0; i < count; ++i) {
        CellRule cell;
        uint8_t flags = 0;
        int32_t item = 0;
        if (!reader.Signed(cell.index) || !reader.Byte(flags) || !reader.Signed(item))
            return false;
        // Only the bits 1, 2 and 4 have a meaning, so 7 is the highest value a writer can produce.
        if (flags > 7)
            return reader.Fail("a cell with unknown flags");
        cell.passable = (flags & 1) != 0;
        cell.destructible = (flags & 2) != 0;
        cell.eatable = (flags & 4) != 0;
        cell.item = static_cast<Item>(item);
        rules.cells.cells.push_back(cell);
    }
    return reader.Signed(rules.cells.eatableCount);
}

// Fills an answer that comes in fresh: for the two failed kinds names or text is simply left
// unset, which is how a failure is told from an empty result.
bool ReadAnswer(Reader& reader, ShelfAnswer& answer)
{
    uint8_t tag = 0;
    if (!reader.Byte(tag))
        return false;
    switch (tag) {
    case kListFailed:
        answer.kind = ShelfAnswer::Kind::List;
        return true;
    case kListNames: {
        answer.kind = ShelfAnswer::Kind::List;
        size_t count = 0;
        if (!reader.Count(count, 1))
            return false;
        // Set even when the count is 0, so that an empty list does not turn into a failed one.
        answer.names.emplace();
        for (size_t i = 0; i < count; ++i) {
            std::string name;
            if (!reader.String(name, kNameLimit))
                return false;
            answer.names->push_back(std::move(name));
        }
        return true;
    }
    case kReadFailed:
    case kReadText:
        answer.kind = ShelfAnswer::Kind::Read;
        if (!reader.String(answer.name, kNameLimit))
            return false;
        if (tag == kReadText) {
            answer.text.emplace();
            return reader.String(*answer.text, kMapTextLimit);
        }
        return true;
    default:
        return reader.Fail("an unknown answer of the map shelf");
    }
}

// Reads the frame after the tag, undoing what FrameWriter::Append did.
class FrameReader {
public:
    bool Read(Reader& reader, uint8_t tag, RecordedFrame& frame)
    {
        // Refuses unknown bits and demands exactly one of the step and new game bits: the two
        // comparisons are equal when both are set or neither is.
        if ((tag & ~kTagKnown) != 0 || ((tag & kTagStep) != 0) == ((tag & kTagNewGame) != 0))
            return reader.Fail("an unknown kind of frame");
        frame.call = (tag & kTagStep) != 0 ? Call::Step : Call::NewGame;
        // The step part comes first because it moves m_now, which the readings are measured from.
        if (frame.call == Call::Step) {
            if (!ReadStep(reader, tag, frame))
                return false;
        } else if ((tag & kTagIntents) != 0) {
            // A new game takes no intents, and its frame leaves the remembered ones as they are
            // for the next step.
            return reader.Fail("intents for a new game");
        }
        if ((tag & kTagReadings) != 0 && (tag & kTagReadingsAtBase) != 0)
            return reader.Fail("readings written two ways");
        if ((tag & (kTagReadings | kTagReadingsAtBase)) != 0 && !ReadReadings(reader, tag, frame))
            return false;
        if ((tag & kTagAnswers) != 0) {
            size_t count = 0;
            if (!reader.Count(count, 1))
                return false;
            if (count == 0)
                return reader.Fail("an empty list of answers");
            for (size_t i = 0; i < count; ++i) {
                ShelfAnswer answer;
                if (!ReadAnswer(reader, answer))
                    return false;
                frame.answers.push_back(std::move(answer));
            }
        }
        return reader.Hash(frame.hash);
    }

private:
    bool ReadReadings(Reader& reader, uint8_t tag, RecordedFrame& frame) const
    {
        // In a step this is the step's own now, already moved on by ReadStep; in a new game it is
        // the now of the last step, or 0 before the first.
        const uint32_t base = m_now;
        if ((tag & kTagReadingsAtBase) != 0) {
            // These readings take no bytes: their count is held to what one frame could read.
            uint64_t count = 0;
            if (!reader.Varint(count, kReadingsAtBaseLimit))
                return false;
            if (count == 0)
                return reader.Fail("an empty list of readings");
            frame.readings.assign(static_cast<size_t>(count), base);
            return true;
        }
        size_t count = 0;
        if (!reader.Count(count, 1))
            return false;
        if (count == 0)
            return reader.Fail("an empty list of readings");
        bool allAtBase = true;
        for (size_t i = 0; i < count; ++i) {
            int32_t distance = 0;
            if (!reader.Signed(distance))
                return false;
            allAtBase = allAtBase && distance == 0;
            frame.readings.push_back(base + static_cast<uint32_t>(distance));
        }
        if (allAtBase)
            return reader.Fail("readings written the long way");
        return true;
    }

    // Restores the full intents and time from what changed. If the last now was 1000 and the file
    // holds 16, this step's now is 1016; without the intents bit the previous step's intents hold
    // again.
    bool ReadStep(Reader& reader, uint8_t tag, RecordedFrame& frame)
    {
        if ((tag & kTagIntents) != 0) {
            uint32_t bits = 0;
            if (!reader.U32(bits, (1u << kIntentBits) - 1))
                return false;
            const Intents intents = IntentsOf(bits);
            // FrameWriter sets the intents bit only on a change, so a repeat here would be a
            // second way to write the same frame.
            if (intents == m_intents)
                return reader.Fail("intents written unchanged");
            m_intents = intents;
        }
        frame.intents = m_intents;
        uint32_t step = 0;
        if (!reader.U32(step))
            return false;
        // Unsigned, so it wraps just as the writer's subtraction does when the clock passes its
        // upper end.
        m_now += step;
        frame.now = m_now;
        return true;
    }

    // What the last step left behind. FrameWriter must start from the same values, default intents
    // and a now of 0, or the first step is decoded wrongly.
    Intents m_intents;
    uint32_t m_now = 0;
};

}  // namespace

// ---- the file

std::string EncodeHeader(const Recording& recording)
{
    // Writes the current version whatever recording.version says, since the layout below is the
    // current one. The frames are not looked at, which lets Recorder call this before there are
    // any.
    std::string bytes(kMagic);
    PutVarint(bytes, Recording::kVersion);
    const Timings& timings = recording.rules.timings;
    // This order and the one in ReadRules must change together, and with them the version.
    for (const Timing* timing : { &timings.step, &timings.bombFuse, &timings.bombFlicker, &timings.blast }) {
        PutSigned(bytes, timing->milliseconds);
        bytes.push_back(static_cast<char>(timing->missing ? 1 : 0));
    }
    PutVarint(bytes, recording.rules.cells.cells.size());
    for (const CellRule& cell : recording.rules.cells.cells) {
        PutSigned(bytes, cell.index);
        // A cell that is passable and eatable but not destructible gives 1 + 4 = 5.
        bytes.push_back(static_cast<char>((cell.passable ? 1 : 0) | (cell.destructible ? 2 : 0) | (cell.eatable ? 4 : 0)));
        PutSigned(bytes, static_cast<int32_t>(cell.item));
    }
    PutSigned(bytes, recording.rules.cells.eatableCount);
    PutString(bytes, recording.firstMap);
    PutVarint(bytes, static_cast<uint32_t>(recording.opponent));
    PutSigned(bytes, recording.match.wins);
    PutSigned(bytes, recording.match.roundSeconds);
    return bytes;
}

// The tag is worked out in full before anything is written, because it announces which parts
// follow. The parts then go out in the order FrameReader::Read takes them: intents, time,
// readings, answers, hash.
void FrameWriter::Append(const RecordedFrame& frame, std::string& bytes)
{
    const bool step = frame.call == Call::Step;
    const bool intentsChanged = step && frame.intents != m_intents;
    uint8_t tag = step ? kTagStep : kTagNewGame;
    if (intentsChanged)
        tag |= kTagIntents;
    // A new game has no now of its own in the file, so its readings are measured from the last
    // step's.
    const uint32_t base = step ? frame.now : m_now;
    const bool atBase = frame.readings.size() <= kReadingsAtBaseLimit && std::all_of(frame.readings.begin(), frame.readings.end(),
                                    [base](uint32_t reading) { return reading == base; });
    if (!frame.readings.empty())
        tag |= atBase ? kTagReadingsAtBase : kTagReadings;
    if (!frame.answers.empty())
        tag |= kTagAnswers;
    bytes.push_back(static_cast<char>(tag));
    if (step) {
        if (intentsChanged)
            PutVarint(bytes, IntentBits(frame.intents));
        PutVarint(bytes, frame.now - m_now);
        // Updated only after the differences are written, and only for a step; FrameReader keeps
        // its copy by the same rule.
        m_intents = frame.intents;
        m_now = frame.now;
    }
    if (!frame.readings.empty()) {
        PutVarint(bytes, frame.readings.size());
        if (!atBase) {
            for (const uint32_t reading : frame.readings)
                PutReading(bytes, reading, base);
        }
    }
    if (!frame.answers.empty()) {
        PutVarint(bytes, frame.answers.size());
        for (const ShelfAnswer& answer : frame.answers)
            PutAnswer(bytes, answer);
    }
    PutHash(bytes, frame.hash);
}

// No frame can begin with 0, because each tag has the step or the new game bit set.
void FrameWriter::AppendEnd(std::string& bytes) { bytes.push_back(0); }

std::string Encode(const Recording& recording)
{
    std::string bytes = EncodeHeader(recording);
    // One writer for all frames, as it holds the intents and time that the next frame is compared
    // with.
    FrameWriter writer;
    for (const RecordedFrame& frame : recording.frames)
        writer.Append(frame, bytes);
    FrameWriter::AppendEnd(bytes);
    return bytes;
}

// Gives either the whole recording or an error. A fault late in the file discards the frames
// already read, so a recording that was never finished with its end mark is refused as cut short.
DecodeResult Decode(std::string_view bytes)
{
    Reader reader(bytes);
    if (!reader.Magic())
        return { std::nullopt, reader.Error() };
    Recording recording;
    if (!reader.U32(recording.version))
        return { std::nullopt, reader.Error() };
    // Checked before the rest of the header, whose layout depends on the version.
    if (recording.version < Recording::kOldestVersion || recording.version > Recording::kVersion)
        return { std::nullopt, "a replay of version " + std::to_string(recording.version)
                                   + ", which this Kabloom cannot read (it reads versions "
                                   + std::to_string(Recording::kOldestVersion) + " to "
                                   + std::to_string(Recording::kVersion) + ")" };
    if (!ReadRules(reader, recording.rules) || !reader.String(recording.firstMap, kNameLimit))
        return { std::nullopt, reader.Error() };
    uint32_t opponent = 0;
    // Files before version 2 hold neither opponent nor match rules: the opponent becomes the one
    // with value 0, and the match keeps its defaults. The limit makes the cast below sound only
    // while Bomber is the highest Opponent.
    if (recording.version >= 2 && !reader.U32(opponent, static_cast<uint32_t>(Opponent::Bomber)))
        return { std::nullopt, reader.Error() };
    recording.opponent = static_cast<Opponent>(opponent);
    if (recording.version >= 2 && !ReadMatchRules(reader, recording.match))
        return { std::nullopt, reader.Error() };

    FrameReader frames;
    for (;;) {
        // The number of frames read so far is the index of the one about to be read, so the first
        // is frame 0.
        reader.SetFrame(recording.frames.size());
        uint8_t tag = 0;
        if (!reader.Byte(tag))
            return { std::nullopt, reader.Error() };
        if (tag == 0)
            break;
        RecordedFrame frame;
        if (!frames.Read(reader, tag, frame))
            return { std::nullopt, reader.Error() };
        recording.frames.push_back(std::move(frame));
    }
    // The end mark must be the last byte; anything after it means the file is not what a recorder
    // wrote.
    if (!reader.AtEnd()) {
        reader.SetAfterEnd();
        reader.Fail("bytes after the end");
        return { std::nullopt, reader.Error() };
    }
    return { std::move(recording), {} };
}

// ---- recording

uint32_t RecordingClock::Read()
{
    // The game gets the very value that is noted, from a single reading; a second one could
    // already differ.
    const uint32_t reading = m_clock.Read();
    m_frame.readings.push_back(reading);
    return reading;
}

// Failed lists are noted too, since the game must meet the same failure in a replay.
std::optional<std::vector<std::string>> RecordingShelf::List()
{
    m_frame.answers.push_back(ShelfAnswer::OfList(m_shelf.List()));
    return m_frame.answers.back().names;
}

std::optional<std::string> RecordingShelf::Read(const std::string& name)
{
    std::optional<std::string> text = m_shelf.Read(name);
    // The game gets the shortened text as well, so recording and replay see the same map.
    // ReadAnswer refuses a text above this limit, and the file could not be read back if the full
    // one were kept.
    if (text && text->size() > kMapTextLimit)
        text->resize(kMapTextLimit);
    m_frame.answers.push_back(ShelfAnswer::OfRead(name, std::move(text)));
    return m_frame.answers.back().text;
}

// The clock and the shelf write into m_frame, so the game has to be run with these two for its
// readings and answers to be noted. The header is taken from the state here, so the recorder must
// be made before the first call changes that state.
Recorder::Recorder(const GameState& start, Clock& clock, MapShelf& shelf)
    : m_clock(clock, m_frame), m_shelf(shelf, m_frame)
{
    Recording header;
    header.rules = start.rules;
    header.firstMap = start.nextMap;
    header.opponent = start.opponent;
    header.match = start.match.rules;
    m_bytes = EncodeHeader(header);
}

// Starts a frame by dropping what the previous one noted. The order is BeginFrame or BeginNewGame,
// then the game's call, then EndFrame.
void Recorder::BeginFrame(const Intents& intents, uint32_t now)
{
    m_frame = RecordedFrame{};
    m_frame.intents = intents;
    m_frame.now = now;
}

void Recorder::BeginNewGame()
{
    m_frame = RecordedFrame{};
    m_frame.call = Call::NewGame;
}

// Takes the state as the call left it; ReplayFrame computes its hash at the same point.
void Recorder::EndFrame(const GameState& state)
{
    m_frame.hash = HashOf(state);
    m_writer.Append(m_frame, m_bytes);
    ++m_frameCount;
}

// Hands over what has gathered since the last time and starts empty, so a long game can be saved
// in pieces. Joined in order they make the file; a later piece cannot be read alone, as the writer
// keeps comparing with earlier frames.
std::string Recorder::TakeBytes() { return std::exchange(m_bytes, {}); }

// Returns only the bytes not yet taken, closed by the end mark. No frame may follow.
std::string Recorder::Finish()
{
    FrameWriter::AppendEnd(m_bytes);
    return TakeBytes();
}

// ---- replaying

uint32_t ReplayClock::Read()
{
    if (m_next < m_frame.readings.size())
        return m_frame.readings[m_next++];
    if (m_mismatch == Mismatch::None)
        m_mismatch = Mismatch::ClockRanOut;
    // Once the readings run out the game still needs some time to finish its call, so the last one
    // is repeated, or the frame's now if there were none. The mismatch is already noted.
    return m_frame.readings.empty() ? m_frame.now : m_frame.readings.back();
}

// To be asked after the call has returned: only then do unused readings mean that the game read
// too seldom. An earlier mismatch takes precedence.
Mismatch ReplayClock::Finish() const
{
    if (m_mismatch == Mismatch::None && m_next < m_frame.readings.size())
        return Mismatch::ClockLeftOver;
    return m_mismatch;
}

// Hands out the answers in their recorded order, checking the kind and, for a read, the name; a
// list passes no name. An answer that does not match is used up all the same, and only the first
// mismatch is kept.
const ShelfAnswer* ReplayShelf::Next(ShelfAnswer::Kind kind, const std::string* name)
{
    if (m_next >= m_frame.answers.size()) {
        if (m_mismatch == Mismatch::None)
            m_mismatch = Mismatch::ShelfRanOut;
        return nullptr;
    }
    const ShelfAnswer& answer = m_frame.answers[m_next++];
    if (answer.kind != kind || (name && answer.name != *name)) {
        if (m_mismatch == Mismatch::None)
            m_mismatch = Mismatch::AskedAnotherMap;
        return nullptr;
    }
    return &answer;
}

std::optional<std::vector<std::string>> ReplayShelf::List()
{
    // The caller sees no difference between a recorded failure and a mismatch; Finish tells them
    // apart.
    const ShelfAnswer* answer = Next(ShelfAnswer::Kind::List, nullptr);
    return answer ? answer->names : std::nullopt;
}

std::optional<std::string> ReplayShelf::Read(const std::string& name)
{
    const ShelfAnswer* answer = Next(ShelfAnswer::Kind::Read, &name);
    return answer ? answer->text : std::nullopt;
}

Mismatch ReplayShelf::Finish() const
{
    if (m_mismatch == Mismatch::None && m_next < m_frame.answers.size())
        return Mismatch::ShelfLeftOver;
    return m_mismatch;
}

// Sets the same four things that Recorder's constructor saves. Anything else a game could start
// with must be added in both places and in the header, or replays differ from the first frame.
GameState StartOf(const Recording& recording)
{
    GameState state(recording.rules);
    state.nextMap = recording.firstMap;
    state.opponent = recording.opponent;
    state.match.rules = recording.match;
    return state;
}

// Changes the state in place, so the frames must be run in order on the state from StartOf. The
// clock and shelf are made anew for each frame, and leftovers do not reach the next.
ReplayedFrame ReplayFrame(GameState& state, const RecordedFrame& frame)
{
    ReplayClock clock(frame);
    ReplayShelf shelf(frame);
    ReplayedFrame replayed;
    if (frame.call == Call::Step) {
        replayed.outcome = state.Step(frame.intents, frame.now, clock, shelf);
    } else {
        // A new game yields only events, so the rest of the outcome is settled here.
        replayed.outcome.composed = false;
        state.NewGame(clock, shelf, replayed.outcome.events);
    }
    // What the call asked for went wrong before its state could: name that first.
    for (const Mismatch mismatch : { shelf.Finish(), clock.Finish() }) {
        if (mismatch != Mismatch::None) {
            replayed.mismatch = mismatch;
            return replayed;
        }
    }
    // Reached only when clock and shelf were used exactly as recorded, so a difference here comes
    // from the game's own workings.
    if (HashOf(state) != frame.hash)
        replayed.mismatch = Mismatch::HashDiffers;
    return replayed;
}

// Stops at the first mismatch, because every later frame would start from a state that is already
// off. A recording without frames passes.
VerifyResult Verify(const Recording& recording)
{
    GameState state = StartOf(recording);
    for (size_t i = 0; i < recording.frames.size(); ++i) {
        const Mismatch mismatch = ReplayFrame(state, recording.frames[i]).mismatch;
        if (mismatch != Mismatch::None)
            return { mismatch, i };
    }
    return {};
}

namespace {

const char* TextOf(Mismatch mismatch)
{
    switch (mismatch) {
    case Mismatch::None: return "as recorded";
    case Mismatch::HashDiffers: return "the state differs from the recording";
    case Mismatch::ClockRanOut: return "the game read the clock more often than recorded";
    case Mismatch::ClockLeftOver: return "the game read the clock less often than recorded";
    case Mismatch::ShelfRanOut: return "the game asked the map shelf more often than recorded";
    case Mismatch::ShelfLeftOver: return "the game asked the map shelf less often than recorded";
    case Mismatch::AskedAnotherMap: return "the game asked the map shelf for another map than recorded";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

}  // namespace

std::string DescribeVerify(const VerifyResult& result, size_t frameCount)
{
    if (result.Ok())
        return "all " + std::to_string(frameCount) + " frames as recorded";
    // The frame is counted from 0, as in Decode's errors: the last of 10 frames reads "frame 9 of
    // 10".
    return "frame " + std::to_string(result.frame) + " of " + std::to_string(frameCount) + ": "
           + TextOf(result.mismatch);
}
