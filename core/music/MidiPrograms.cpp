// A reader of Standard MIDI Files that finds, per channel, whether a note precedes the program.
#include "MidiPrograms.h"

#include <array>
#include <cstdint>
#include <optional>

namespace trivel {

namespace {

// Where an event sits: its tick, its track, and its place in that track.
struct EventPlace {
    std::uint64_t Tick = 0;
    std::size_t Track = 0;
    std::size_t Index = 0;
};

struct ChannelFirsts {
    std::optional<EventPlace> Note;
    std::optional<EventPlace> Program;
    std::optional<EventPlace> BankSelect;
    int ProgramNumber = -1;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool Has(std::size_t count) const { return bytes_.size() - at_ >= count; }
    std::size_t At() const { return at_; }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(bytes_[at_++]); }
    std::uint32_t Big(int count) {
        std::uint32_t value = 0;
        for (int n = 0; n < count; ++n) {
            value = value << 8 | Byte();
        }
        return value;
    }
    std::string_view Take(std::size_t count) {
        const std::string_view part = bytes_.substr(at_, count);
        at_ += count;
        return part;
    }
    // A variable-length quantity of at most four bytes.
    std::optional<std::uint32_t> Quantity() {
        std::uint32_t value = 0;
        for (int n = 0; n < 4; ++n) {
            if (!Has(1)) {
                return std::nullopt;
            }
            const std::uint8_t byte = Byte();
            value = value << 7 | (byte & 0x7F);
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        return std::nullopt;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// Reads one track's events into `firsts`; false when the track cannot be read through.
bool ReadTrack(std::string_view track, std::size_t trackNumber,
               std::array<ChannelFirsts, 16>& firsts) {
    Reader r(track);
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    for (std::size_t index = 0; r.Has(1); ++index) {
        const auto delta = r.Quantity();
        if (!delta || !r.Has(1)) {
            return false;
        }
        tick += *delta;
        std::uint8_t status = r.Byte();
        std::uint8_t dataByte = 0; // the first data byte: key, controller or program
        if (status == 0xFF) {      // meta event: type, length, data
            if (!r.Has(1)) {
                return false;
            }
            const std::uint8_t type = r.Byte();
            const auto length = r.Quantity();
            if (!length || !r.Has(*length)) {
                return false;
            }
            r.Take(*length);
            if (type == 0x2F) {
                return true; // end of track
            }
            continue;
        }
        if (status == 0xF0 || status == 0xF7) { // system exclusive: length, data
            const auto length = r.Quantity();
            if (!length || !r.Has(*length)) {
                return false;
            }
            r.Take(*length);
            continue;
        }
        if (status & 0x80) {
            if (status >= 0xF0 || !r.Has(1)) {
                return false;
            }
            running = status;
            dataByte = r.Byte();
        } else if (running == 0) {
            return false;
        } else {
            dataByte = status; // running status: the byte read was the first data byte
            status = running;
        }
        const int kind = status >> 4;
        const int channel = status & 0x0F;
        const bool twoBytes = kind != 0xC && kind != 0xD;
        std::uint8_t second = 0;
        if (twoBytes) {
            if (!r.Has(1)) {
                return false;
            }
            second = r.Byte();
        }
        const EventPlace place{tick, trackNumber, index};
        ChannelFirsts& f = firsts[channel];
        if (kind == 0x9 && second > 0 && !f.Note) {
            f.Note = place;
        } else if (kind == 0xC && !f.Program) {
            f.Program = place;
            f.ProgramNumber = dataByte;
        } else if (kind == 0xB && (dataByte == 0x00 || dataByte == 0x20) && !f.BankSelect) {
            f.BankSelect = place;
        }
    }
    return true;
}

// Whether the program change reaches the synth before the note. The synth's MIDI player sends,
// at each of its steps (about 1.5 ms), the due events of the first track, then those of the
// second, and so on; so a program change in a later track than the note is only sure to come
// first when it lies well ahead of it: an eighth of a beat is more than a step at any real tempo.
bool ProgramComesFirst(const EventPlace& program, const EventPlace& note, std::uint32_t division) {
    if (program.Track == note.Track) {
        return program.Index < note.Index;
    }
    if (program.Track < note.Track) {
        return program.Tick <= note.Tick;
    }
    return program.Tick + division / 8 <= note.Tick && program.Tick < note.Tick;
}

} // namespace

PiecePrograms ReadPiecePrograms(std::string_view midi) {
    PiecePrograms programs;
    programs.FirstPrograms.fill(-1);
    PiecePrograms every = programs;
    every.DefaultChannels.set();
    Reader r(midi);
    if (!r.Has(14) || r.Take(4) != "MThd") {
        return every;
    }
    const std::uint32_t headerLength = r.Big(4);
    if (headerLength < 6 || !r.Has(headerLength)) {
        return every;
    }
    r.Big(2); // format
    const std::uint32_t tracks = r.Big(2);
    const std::uint32_t division = r.Big(2);
    r.Take(headerLength - 6);
    // Ticks per quarter note; a division in SMPTE frames gives no beat, and no margin is assumed.
    const std::uint32_t ticksPerBeat = (division & 0x8000) ? 0 : division;

    std::array<ChannelFirsts, 16> firsts{};
    std::size_t trackNumber = 0;
    while (trackNumber < tracks && r.Has(8)) {
        const std::string_view id = r.Take(4);
        const std::uint32_t length = r.Big(4);
        if (!r.Has(length)) {
            return every;
        }
        const std::string_view chunk = r.Take(length);
        if (id != "MTrk") {
            continue; // chunks of other kinds are skipped, as the synth's reader does
        }
        if (!ReadTrack(chunk, trackNumber, firsts)) {
            return every;
        }
        ++trackNumber;
    }
    if (trackNumber < tracks) {
        return every;
    }
    for (std::size_t channel = 0; channel < firsts.size(); ++channel) {
        const ChannelFirsts& f = firsts[channel];
        if (f.Note && !(f.Program && ProgramComesFirst(*f.Program, *f.Note, ticksPerBeat))) {
            programs.DefaultChannels.set(channel);
        }
        if (f.Program && !f.BankSelect) {
            programs.FirstPrograms[channel] = f.ProgramNumber;
        }
    }
    return programs;
}

} // namespace trivel
