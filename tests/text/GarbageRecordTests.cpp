// Fuzz-style tests: pseudo-random records and film lists through every operation, checked against
// a plain reading of the 120 bytes, with guards around each string to catch stray writes.
#include "BoardLayout.h"
#include "FilmList.h"
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace trivel {
namespace {

using test::Bytes;
using test::CellOf;
using test::Guarded;
using test::MakeCell;
using test::RawBytes;
using test::SeededRandom;

// The reference: the cells read straight from the bytes, compared by the rule for cells
// (the length byte, then the characters within it), written again here on purpose.
struct Raw {
    std::uint8_t len, c1, c2;
};

Raw CellAt(const Bytes& b, int n) {
    const std::size_t i = 3 * static_cast<std::size_t>(n - 1);
    return {b[i], b[i + 1], b[i + 2]};
}

bool Same(Raw a, Raw b) {
    if (a.len != b.len) {
        return false;
    }
    return (a.len < 1 || a.c1 == b.c1) && (a.len < 2 || a.c2 == b.c2);
}

Raw Cut(Raw r) {
    return {static_cast<std::uint8_t>(std::min<int>(r.len, 2)), r.c1, r.c2};
}
Raw ToRaw(const TLetterCell& c) {
    return {c.Length, c.Chars[0], c.Chars[1]};
}

constexpr Raw EndRaw{2, 0x00, 0x00};
constexpr Raw GapRaw{2, 0x20, 0x20};

bool IsEnd(Raw r) {
    return r.len == 2 && r.c1 == 0 && r.c2 == 0;
}

int RefLength(const Bytes& b) {
    for (int n = 1; n <= 40; ++n) {
        if (IsEnd(CellAt(b, n))) {
            return n - 1;
        }
    }
    return 40;
}

int RefPos(Raw letter, const Bytes& b) {
    letter = Cut(letter);
    for (int n = 1; n <= 40; ++n) {
        if (Same(CellAt(b, n), letter)) {
            return n;
        }
        if (IsEnd(CellAt(b, n))) {
            return 0;
        }
    }
    return 0;
}

bool IsLetter(Raw r) {
    // Looked up once: the reference reads every cell of ten thousand records.
    static const std::vector<TLetterCell> letters = [] {
        std::vector<TLetterCell> cells;
        for (std::string_view name : test::LetterNames) {
            cells.push_back(CellOf(name));
        }
        return cells;
    }();
    for (const TLetterCell& c : letters) {
        if (r.len == 2 && r.c1 == c.Chars[0] && r.c2 == c.Chars[1]) {
            return true;
        }
    }
    return false;
}

// Whether the title can be played, and where its letters go: the wrap rule read word by word.
struct RefLayout {
    bool playable = false;
    std::vector<int> slots;
};

RefLayout RefPlayable(const Bytes& b) {
    RefLayout out;
    int length = -1;
    for (int n = 1; n <= 40; ++n) {
        const Raw r = CellAt(b, n);
        if (IsEnd(r)) {
            length = n - 1;
            break;
        }
        if (!(IsLetter(r) || (r.len == 2 && r.c1 == 0x20 && r.c2 == 0x20))) {
            return out;
        }
    }
    if (length < 0) {
        return out;
    }
    std::vector<int> words{0};
    for (int n = 1; n <= length; ++n) {
        if (Same(CellAt(b, n), GapRaw)) {
            words.push_back(0);
        } else {
            ++words.back();
        }
    }
    if (words.size() > 1 && words.back() == 0) {
        words.pop_back(); // nothing follows the last gap
    }
    int column = 0;
    int row = 0;
    for (std::size_t w = 0; w < words.size(); ++w) {
        if (words[w] > 12) {
            return out;
        }
        if (column + words[w] >= 13) {
            column = 0;
            if (++row >= 4) {
                return out;
            }
        }
        for (int k = 0; k < words[w]; ++k) {
            out.slots.push_back(12 * row + ++column);
        }
        if (w + 1 < words.size()) {
            ++column; // the gap after the word
        }
    }
    out.playable = true;
    return out;
}

// Records of four kinds: random bytes; random cells; title-like runs of words that may be too
// long, with garbage after the end cell; 40 letters and gaps with no end cell.
class RecordMaker {
public:
    explicit RecordMaker(std::uint32_t seed) : rng_(seed) {}

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Below(256)); }

    Raw Letter() {
        const TLetterCell c = CellOf(test::LetterNames[static_cast<std::size_t>(Below(30))]);
        return ToRaw(c);
    }
    Raw AnyCell() {
        switch (Below(10)) {
        case 0:
            return GapRaw;
        case 1:
            return EndRaw;
        case 2:
            return {static_cast<std::uint8_t>(Below(5)), Byte(), Byte()};
        case 3:
            return {Byte(), Byte(), Byte()};
        default:
            return Letter();
        }
    }

    Bytes Make(int kind) {
        Bytes b(120);
        auto put = [&](int n, Raw r) {
            b[3 * static_cast<std::size_t>(n - 1)] = r.len;
            b[3 * static_cast<std::size_t>(n - 1) + 1] = r.c1;
            b[3 * static_cast<std::size_t>(n - 1) + 2] = r.c2;
        };
        switch (kind) {
        case 0:
            for (auto& x : b) {
                x = Byte();
            }
            break;
        case 1:
            for (int n = 1; n <= 40; ++n) {
                put(n, AnyCell());
            }
            break;
        case 2: {
            for (auto& x : b) {
                x = Byte();
            }
            int n = 1;
            const int limit = 1 + Below(39);
            while (n <= limit) {
                const int word = Below(10) == 0 ? 13 + Below(3) : Below(13);
                for (int k = 0; k < word && n <= limit; ++k) {
                    put(n++, Letter());
                }
                if (n <= limit) {
                    put(n++, GapRaw);
                }
            }
            put(n, EndRaw);
            break;
        }
        default:
            for (int n = 1; n <= 40; ++n) {
                put(n, Below(5) == 0 ? GapRaw : Letter());
            }
            break;
        }
        return b;
    }

private:
    std::mt19937 rng_;
};

void CheckEveryOperation(const Bytes& bytes, RecordMaker& maker) {
    const TCellString s = test::FromBytes(bytes);
    const int length = RefLength(bytes);
    Guarded g(s);

    ASSERT_EQ(SLength(g.S), length);

    const Raw letters[] = {maker.Letter(), GapRaw, EndRaw, maker.AnyCell(),
                           CellAt(bytes, 1 + maker.Below(40))};
    for (Raw letter : letters) {
        const TLetterCell cell = MakeCell(letter.len, letter.c1, letter.c2);
        ASSERT_EQ(SPos(cell, g.S), RefPos(letter, bytes));
    }

    bool wellFormed = true;
    std::set<std::pair<int, int>> distinct;
    for (int n = 1; n <= length; ++n) {
        const Raw r = CellAt(bytes, n);
        wellFormed = wellFormed && r.len == 2;
        if (!Same(r, GapRaw)) {
            distinct.insert({r.c1, r.c2});
        }
    }
    const int koliko = KolikoSlova(g.S);
    if (wellFormed) {
        ASSERT_EQ(koliko, static_cast<int>(distinct.size()));
    } else {
        ASSERT_LE(koliko, length);
    }
    ASSERT_TRUE(g.GuardsIntact());
    ASSERT_EQ(RawBytes(g.S), bytes) << "a reading operation changed its argument";

    const int edges[] = {0, 1, 2, 38, 39, 40, 41, 255, maker.Below(45), maker.Below(256)};
    const int start = edges[maker.Below(10)];
    const int count = edges[maker.Below(10)];

    // SDelete: its exact cells are written out in the cell-string tests; here, on any bytes, it
    // stays within the string, never lengthens it, and leaves a content that is one run short of
    // the old: a front part of the old content followed by a back part of it.
    {
        Guarded d(s);
        SDelete(d.S, static_cast<std::uint8_t>(start), static_cast<std::uint8_t>(count));
        ASSERT_TRUE(d.GuardsIntact());
        const Bytes out = RawBytes(d.S);
        const int outLength = RefLength(out);
        ASSERT_EQ(SLength(d.S), outLength);
        ASSERT_LE(outLength, length) << "SDelete " << start << " " << count;
        bool frontThenBack = false;
        for (int front = 0; front <= outLength && !frontThenBack; ++front) {
            bool same = true;
            for (int n = 1; n <= outLength && same; ++n) {
                const int from = n <= front ? n : length - outLength + n;
                same = Same(CellAt(out, n), CellAt(bytes, from));
            }
            frontThenBack = same;
        }
        ASSERT_TRUE(frontThenBack) << "SDelete " << start << " " << count;
    }

    // Dodaj: appended in place of the end cell when there is room for a new end cell.
    {
        Guarded d(s);
        const Raw letter = maker.AnyCell();
        Dodaj(MakeCell(letter.len, letter.c1, letter.c2), d.S);
        ASSERT_TRUE(d.GuardsIntact());
        const Bytes out = RawBytes(d.S);
        if (length <= 38) {
            ASSERT_EQ(Bytes(out.begin(), out.begin() + 3 * length),
                      Bytes(bytes.begin(), bytes.begin() + 3 * length));
            ASSERT_TRUE(Same(CellAt(out, length + 1), Cut(letter)));
            ASSERT_TRUE(IsEnd(CellAt(out, length + 2)));
        } else {
            ASSERT_EQ(out, bytes);
        }
    }

    // The title check and the wrap.
    const RefLayout ref = RefPlayable(bytes);
    const std::optional<std::string> problem = FindTitleProblem(g.S);
    ASSERT_EQ(!problem.has_value(), ref.playable) << (problem ? *problem : "playable");
    const BoardLayout layout = WrapTitle(g.S);
    ASSERT_TRUE(g.GuardsIntact());
    if (ref.playable) {
        ASSERT_TRUE(layout.Fits());
        std::vector<int> slots;
        for (int n = 1; n <= layout.LetterTotal; ++n) {
            slots.push_back(layout.CellSlot[static_cast<std::size_t>(n)]);
        }
        ASSERT_EQ(slots, ref.slots);
    } else if (layout.Fits()) {
        for (int n = 1; n <= layout.LetterTotal; ++n) {
            ASSERT_GE(layout.CellSlot[static_cast<std::size_t>(n)], 1);
            ASSERT_LE(layout.CellSlot[static_cast<std::size_t>(n)], 48);
        }
    }
}

TEST(GarbageRecords, TenThousandRandomRecordsStayWithinTheirBytesAndMatchAPlainReading) {
    RecordMaker maker(0x7E1E5);
    int playable = 0;
    int withoutEnd = 0;
    for (int i = 0; i < 10000; ++i) {
        const Bytes bytes = maker.Make(i % 4);
        SCOPED_TRACE("record " + std::to_string(i));
        CheckEveryOperation(bytes, maker);
        if (HasFatalFailure()) {
            return;
        }
        playable += RefPlayable(bytes).playable ? 1 : 0;
        withoutEnd += RefLength(bytes) == 40 ? 1 : 0;
    }
    // The generator must reach both the playable and the damaged cases to be worth running.
    EXPECT_GT(playable, 500);
    EXPECT_GT(withoutEnd, 2000);
}

// Random film lists: either refused with a message naming the file, or every draw is a title
// that can be played.
TEST(GarbageRecords, RandomFilmListsAreRefusedOrOnlyYieldPlayableTitles) {
    const test::TempFolder folder;
    const std::string path = folder / "Filmovi.dat";

    RecordMaker maker(0xF11A);
    SeededRandom random(5);
    int opened = 0;
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE("list " + std::to_string(i));
        const int records = maker.Below(5);
        Bytes file;
        int playableTitles = 0;
        bool update = false;
        for (int r = 0; r < records; ++r) {
            Bytes record = maker.Make(maker.Below(4));
            if (r == 0 && maker.Below(3) == 0) {
                record[1] = static_cast<std::uint8_t>(maker.Below(0x20));
            }
            if (r == 0) {
                update = record[1] < 0x20;
            }
            const bool isTitle = r > 0 || !update;
            // A title the board can show is drawn only when it holds a letter.
            const RefLayout ref = RefPlayable(record);
            if (isTitle && ref.playable && !ref.slots.empty()) {
                ++playableTitles;
            }
            file.insert(file.end(), record.begin(), record.end());
        }
        file.resize(file.size() + static_cast<std::size_t>(maker.Below(120)), 0x41);
        test::WriteFile(path, file);

        auto list = FilmList::Open(path);
        if (auto* error = std::get_if<FilmListError>(&list)) {
            EXPECT_EQ(playableTitles, 0) << error->Message;
            EXPECT_NE(error->Message.find(path), std::string::npos);
            continue;
        }
        ++opened;
        ASSERT_GT(playableTitles, 0);
        const FilmList& films = std::get<FilmList>(list);
        EXPECT_EQ(films.MovieCount(), records - (update ? 1 : 0));
        for (int draw = 0; draw < 20; ++draw) {
            EXPECT_EQ(FindRecordProblem(films.DrawTitle(random)), std::nullopt);
        }
    }
    EXPECT_GT(opened, 30);
}

} // namespace
} // namespace trivel
