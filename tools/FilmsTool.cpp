// The three commands of trivel-films over files: compile a text list, list a film list, check one.
#include "FilmsTool.h"

#include "DataFile.h"
#include "FilmList.h"
#include "FilmText.h"
#include "LetterCell.h"
#include "SaveFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <set>
#include <string_view>

namespace trivel::films {

namespace {

// Printed in full to out by --help, and to err when no command is given.
constexpr const char* Usage =
    "Usage: trivel-films build LIST.txt OUT.dat [--update N] [--force]\n"
    "       trivel-films list FILE.dat\n"
    "       trivel-films check FILE.dat\n"
    "       trivel-films --help\n"
    "\n"
    "  build   compile a UTF-8 text list (below) into a film list of 120-byte records.\n"
    "          Every error is printed as FILE:LINE:COLUMN: reason, and nothing is written\n"
    "          unless the whole list is accepted. OUT is never the text list itself (nor\n"
    "          a link to it), and an OUT that exists but is not a film list is left alone.\n"
    "          --update N  write update record N (0..31) first; it replaces the number\n"
    "                      of the list's own \"# update\" line\n"
    "          --force     replace an OUT that exists but is not a film list\n"
    "  list    print the titles of a film list as a text list that build reads back to\n"
    "          the same bytes; an update record shows as a first line \"# update N\",\n"
    "          and words that hold a prefix's pair as one letter on \"# as written:\".\n"
    "  check   report every record that cannot be played. Records are numbered from 0,\n"
    "          as in the file; record 0 is the update record when there is one.\n"
    "\n"
    "The text list:\n"
    "  - One title a line, in Latin letters of either case or in Serbian Cyrillic.\n"
    "    Spaces and tabs between words make one gap; at either end they are dropped.\n"
    "    A CR before the line end and a byte order mark at the start are ignored.\n"
    "  - Q, W, X, Y, digits and punctuation are refused: write numbers in words.\n"
    "  - Latin DŽ, LJ and NJ are one letter, in any case. Write D|Ž, L|J or N|J where\n"
    "    they are two (IN|JEKCIJA, NAD|ŽIVETI); \"|\" may stand nowhere else. Cyrillic\n"
    "    Џ, Љ, Њ and the characters Ǆ, Ǉ, Ǌ are one letter; Д Ж, Л Ј, Н Ј are two.\n"
    "  - A title holds at most 39 cells (letters and gaps), no word of more than 12\n"
    "    letters (one board row), and must fit the board's 4 rows of 12.\n"
    "  - A blank line, and a line whose first character other than a blank is \"#\",\n"
    "    is a comment, except for two kinds:\n"
    "      # update N           before the first title: the film list gets update\n"
    "                           record N (0..31), as list writes it\n"
    "      # as written: W ...  these words are meant as they stand (no warning)\n"
    "  - Warnings do not stop the build: a title given twice, and a word that begins\n"
    "    with a prefix meeting J or Ž (IN|JEK, KON|JUNK, NAD|Ž, POD|Ž, OD|Ž, PRED|Ž)\n"
    "    written without \"|\", where the two letters are usually two.\n"
    "  - At most 65535 titles.\n"
    "\n"
    "Exit codes:\n"
    "  0  success\n"
    "  1  the list is refused, or the film list has records that are bad\n"
    "  2  usage error, or a file cannot be opened, read or written, or OUT is refused\n";

// Begins every message the tool writes itself; messages tied to a place in the list start with the
// list's path instead.
constexpr const char* Program = "trivel-films: ";

// Counts with the right number, e.g. 1 gives "1 title" and 0 or 2 give "0 titles", "2 titles".
std::string Titles(std::uint64_t count) {
    return std::to_string(count) + (count == 1 ? " title" : " titles");
}

// At most two digits, so the value cannot pass 99 before the range test. "07" gives 7, "31" is
// accepted, while "32", "007", "+3" and "" are refused and leave `number` untouched.
bool ParseUpdateNumber(const std::string& text, std::uint8_t& number) {
    if (text.empty() || text.size() > 2) {
        return false;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    if (value > 31) {
        return false;
    }
    number = static_cast<std::uint8_t>(value);
    return true;
}

// Returns the exit code so that each caller can return the call directly.
int UsageError(std::ostream& err, const std::string& message) {
    err << Program << message << "\n" << Program << "try 'trivel-films --help'\n";
    return ExitUsageOrFile;
}

// Why the bytes of an existing file are not a film list, or nothing when they are one: whole
// 120-byte records, record 0 an update record or a title, every title letters and gaps up to
// an end cell. Such a file is the game's, or was made by build, and may be replaced.
std::optional<std::string> NotAFilmList(std::string_view bytes) {
    // 240 bytes are two records; 250 bytes are refused here. An empty file passes every test
    // below, so it counts as a film list that may be replaced.
    if (bytes.size() % FilmRecordSize != 0) {
        return "its " + std::to_string(bytes.size()) + " bytes are not whole 120-byte records";
    }
    for (std::size_t at = 0; at < bytes.size(); at += FilmRecordSize) {
        TCellString record;
        std::memcpy(&record, bytes.data() + at, sizeof record);
        // Only record 0 may be an update record; at any later position the same bytes must pass as
        // a title.
        if (at == 0 && IsUpdateRecord(record)) {
            continue;
        }
        // Cells are numbered from 1. A title must reach the end cell within CellStringCapacity
        // cells, and every cell before it must be a title cell; the end cell itself has to pass
        // IsTitleCell too, because that test comes first.
        for (int n = 1;; ++n) {
            if (n > CellStringCapacity || !IsTitleCell(record.Cell(n))) {
                return "record " + std::to_string(at / FilmRecordSize) + " is not a title";
            }
            if (record.Cell(n) == EndCell) {
                break;
            }
        }
    }
    return std::nullopt;
}

// Why build must not write `outPath`, or nothing. The text list itself is never overwritten,
// whatever `force` says: the editor's list would be lost for a file build can make again. An
// existing file that is not a film list, or that cannot be read to tell, is kept unless `force`;
// what is not a regular file is left to the save, which refuses it.
std::optional<std::string> OutputRefusal(const std::string& listPath, const std::string& outPath,
                                         bool force) {
    // If either stat fails, the two paths cannot be compared and the identity test is simply
    // skipped. Comparing device and inode also catches a hard link or symbolic link to the list.
    struct stat list {};
    struct stat out {};
    if (::stat(listPath.c_str(), &list) == 0 && ::stat(outPath.c_str(), &out) == 0 &&
        list.st_dev == out.st_dev && list.st_ino == out.st_ino) {
        return outPath + " is the text list " + listPath +
               " itself; write the film list to another file";
    }
    // The identity test comes before this, so --force never lets the text list be overwritten.
    if (force) {
        return std::nullopt;
    }
    std::string bytes;
    try {
        const UniqueFd file = OpenDataFile(outPath);
        const std::uint64_t size = DataFileSize(file.Get(), outPath);
        // The largest film list is MaxMovieCount titles plus one update record; anything bigger is
        // refused before its bytes are read, so no buffer is made for it.
        if (size > static_cast<std::uint64_t>(MaxMovieCount + 1) * FilmRecordSize) {
            return outPath + " exists and is not a film list (" + std::to_string(size) +
                   " bytes, more than any film list); it is left as it is (--force replaces it)";
        }
        bytes.resize(static_cast<std::size_t>(size));
        // Shrinks the buffer to what was actually read. A file that shrank meanwhile is then
        // judged on the bytes that were read.
        bytes.resize(ReadAt(file.Get(), 0, bytes.data(), bytes.size(), outPath));
    } catch (const FileError& error) {
        // Missing: nothing to lose. Not a regular file: the save refuses it with its reason.
        if (error.Code() == ENOENT || error.Code() == 0) {
            return std::nullopt;
        }
        return std::string(error.what()) +
               "; it cannot be read to tell whether it is a film list (--force replaces it)";
    }
    if (const std::optional<std::string> why = NotAFilmList(bytes)) {
        return outPath + " exists and is not a film list (" + *why +
               "); it is left as it is (--force replaces it)";
    }
    return std::nullopt;
}

// args[0] is "build". Options may stand anywhere among the two file arguments, and a later
// --update replaces an earlier one.
int Build(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    std::optional<std::uint8_t> update;
    bool force = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        if (arg == "--force") {
            force = true;
            continue;
        }
        if (arg == "--update") {
            if (i + 1 >= args.size()) {
                return UsageError(err, "--update needs a number from 0 to 31");
            }
            value = args[++i];
        } else if (arg.rfind("--update=", 0) == 0) {
            value = arg.substr(9);
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError(err, "unknown option '" + arg + "'");
        } else {
            files.push_back(arg);
            continue;
        }
        std::uint8_t number = 0;
        if (!ParseUpdateNumber(value, number)) {
            return UsageError(err, "--update takes a number from 0 to 31, not '" + value + "'");
        }
        update = number;
    }
    if (files.size() != 2) {
        return UsageError(err, "build takes a text list and a film list to write");
    }
    const std::string& listPath = files[0];
    const std::string& outPath = files[1];
    // Checked before the list is read, so a refused OUT stops the build even when the list itself
    // is fine.
    if (const std::optional<std::string> refusal = OutputRefusal(listPath, outPath, force)) {
        err << Program << *refusal << "\n";
        return ExitUsageOrFile;
    }

    CompiledList list;
    {
        std::string text;
        try {
            text = ReadDataFile(listPath);
        } catch (const FileError& error) {
            err << Program << error.what() << "\n";
            return ExitUsageOrFile;
        }
        list = CompileList(text);
    }
    // Warnings are printed before errors, and even when errors refuse the list. Each one has the
    // form FILE:LINE:COLUMN.
    for (const ListMessage& warning : list.Warnings) {
        err << listPath << ":" << warning.Line << ":" << warning.Column
            << ": warning: " << warning.Text << "\n";
    }
    if (list.MoreWarnings != 0) {
        err << Program << "… and " << list.MoreWarnings << " more warnings\n";
    }
    for (const ListMessage& problem : list.Errors) {
        if (problem.Line == 0) {
            err << Program << listPath << ": " << problem.Text << "\n";
        } else {
            err << listPath << ":" << problem.Line << ":" << problem.Column << ": " << problem.Text
                << "\n";
        }
    }
    if (list.MoreErrors != 0) {
        err << Program << "… and " << list.MoreErrors << " more errors\n";
    }
    if (!list.Ok()) {
        err << Program << listPath << " refused; " << outPath << " not written\n";
        return ExitRefused;
    }
    // An --update option wins over the list's "# update" line. The warning is given only when both
    // exist and differ, and it points at that line.
    if (!update) {
        update = list.Update;
    } else if (list.Update && *list.Update != *update) {
        err << listPath << ":" << list.UpdateLine << ": warning: --update "
            << static_cast<int>(*update) << " replaces the list's update "
            << static_cast<int>(*list.Update) << "\n";
    }
    try {
        // Runs only after every check has passed, so a refused list never touches OUT.
        SaveDataFile(outPath, FilmFileBytes(list.Titles, update));
    } catch (const FileError& error) {
        err << Program << error.what() << "\n";
        return ExitUsageOrFile;
    }
    out << Program << "wrote " << outPath << ": " << Titles(list.Titles.size());
    if (update) {
        out << ", update " << static_cast<int>(*update);
    }
    out << "\n";
    return ExitSuccess;
}

// Walks the records of a film list: the update record (when record 0 is one), each title
// record with its record number, and the size of a trailing piece shorter than a record.
struct RecordWalk {
    // The number of record 0 when that record is an update record.
    std::optional<std::uint8_t> Update;
    // Whole records other than the update record.
    std::uint64_t Titles = 0;
    std::size_t TrailingBytes = 0;
    // Every whole record read, the update record included; it numbers the records as they are
    // passed on.
    std::uint64_t Records = 0;
};

// Throws FileError when a read fails.
template <typename OnTitle>
void WalkRecords(int fd, const std::string& path, RecordWalk& walk, OnTitle onTitle) {
    TCellString record;
    for (;;) {
        // Any read shorter than a record ends the walk, and its length is kept as the trailing
        // piece. Example: 250 bytes give two records and 10 trailing bytes.
        const std::size_t got = ReadNext(fd, &record, sizeof(TCellString), path);
        if (got < sizeof(TCellString)) {
            walk.TrailingBytes = got;
            return;
        }
        // Numbers start at 0 and count the update record. With an update record first, the titles
        // are records 1, 2 and so on, as the usage text says.
        const std::uint64_t number = walk.Records++;
        // When record 0 is not an update record, Update stays empty and the record is passed on as
        // the first title.
        if (number == 0) {
            walk.Update = UpdateNumberOf(record);
            if (walk.Update) {
                continue;
            }
        }
        ++walk.Titles;
        onTitle(number, record);
    }
}

std::string TrailingText(const RecordWalk& walk) {
    return "the last " + std::to_string(walk.TrailingBytes) +
           " bytes are not a whole 120-byte record (the game ignores them)";
}

// Uses Titles, which leaves out the update record, so a full list plus an update record is not
// counted as too many.
std::string TooManyText(const RecordWalk& walk) {
    return "it holds " + std::to_string(walk.Titles) + " titles, more than the " +
           std::to_string(MaxMovieCount) + " the game can count";
}

// Opens the one film list a command takes; on failure the exit code is set and nothing is open.
UniqueFd OpenInput(const std::vector<std::string>& args, std::ostream& err, const char* command,
                   int& code) {
    // Set first, so a caller that gets an open descriptor can ignore the code.
    code = ExitSuccess;
    // args[0] is the command name, so exactly one file must follow it.
    if (args.size() != 2) {
        code = UsageError(err, std::string(command) + " takes one film list");
        return UniqueFd();
    }
    try {
        return OpenDataFile(args[1]);
    } catch (const FileError& error) {
        err << Program << error.what() << "\n";
        code = ExitUsageOrFile;
        return UniqueFd();
    }
}

// Why build would not read a listed line back to the record it came from, or nothing.
std::optional<std::string> BuildRefusal(const std::string& line, const TCellString& record) {
    // Anything other than a title is refused here, a skipped line included. If a refusal gives no
    // problems, a general reason is used instead.
    const ParsedLine parsed = ParseTitleLine(line);
    if (parsed.What != ParsedLine::Kind::Title) {
        std::string reasons;
        for (const LineProblem& problem : parsed.Problems) {
            reasons += (reasons.empty() ? "" : "; ") + problem.Reason;
        }
        return reasons.empty() ? std::string("the line is not a title") : reasons;
    }
    // The cells up to the end cell must match; build writes zeros after it, which no reader
    // looks at.
    for (int n = 1; n <= CellStringCapacity; ++n) {
        if (!(parsed.Title.Cell(n) == record.Cell(n))) {
            return std::string("the line reads back as a different title");
        }
        if (record.Cell(n) == EndCell) {
            break;
        }
    }
    return std::nullopt;
}

// Titles go to out as a text list; problems go to err and make exit code 1. The title lines are
// still printed, so the listing shows every record it can.
int List(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int code = ExitSuccess;
    const UniqueFd file = OpenInput(args, err, "list", code);
    if (!file.IsOpen()) {
        return code;
    }
    const std::string& path = args[1];
    bool bad = false;
    RecordWalk walk;
    // The "# update" line is printed just before the first title, so a comment line stands before
    // any title line, which is where build accepts it.
    bool first = true;
    // A set keeps the words sorted and drops duplicates, so a word shared by many titles is
    // printed once.
    std::set<std::string> asWritten;
    try {
        WalkRecords(file.Get(), path, walk, [&](std::uint64_t number, const TCellString& t) {
            if (first && walk.Update) {
                out << "# update " << static_cast<int>(*walk.Update) << "\n";
            }
            first = false;
            // A record that cannot be formatted is reported and left out of the listing; the walk
            // goes on with the next record.
            const TitleLine line = FormatTitleLine(t);
            if (!line.Text) {
                err << Program << path << ": record " << number << ": " << line.Problem << "\n";
                bad = true;
                return;
            }
            out << *line.Text << "\n";
            // The file holds these words with the one letter: so they are meant as written.
            for (const PairWarning& pair : ParseTitleLine(*line.Text).Pairs) {
                asWritten.insert(pair.Word);
            }
            // Printed, so that the list shows every title; but said, so that the listing is
            // never taken for one that builds the same file.
            if (const std::optional<std::string> refusal = BuildRefusal(*line.Text, t)) {
                err << Program << path << ": record " << number
                    << ": listed, but build refuses it: " << *refusal << "\n";
                bad = true;
            }
        });
    } catch (const FileError& error) {
        err << Program << error.what() << "\n";
        return ExitUsageOrFile;
    }
    // With no title, the loop body never ran, so the update line is printed here instead.
    if (first && walk.Update) {
        out << "# update " << static_cast<int>(*walk.Update) << "\n";
    }
    // Words that begin like a prefix but hold the one letter, so that build takes the listing
    // back without a warning; a few to a line.
    std::string line;
    for (const std::string& word : asWritten) {
        // Starts a new line once this one would pass 72 bytes. Sizes are in bytes of UTF-8, so Ž
        // counts as two, and the space before the word is not counted.
        if (!line.empty() && line.size() + word.size() > 72) {
            out << line << "\n";
            line.clear();
        }
        // Only the first word of each line gets the "# as written:" head. For example, NADŽAK
        // alone gives "# as written: NADŽAK".
        line += (line.empty() ? "# as written:" : "") + std::string(" ") + word;
    }
    if (!line.empty()) {
        out << line << "\n";
    }
    // Checked after the walk because the trailing piece is known only once the file has ended.
    if (walk.TrailingBytes != 0) {
        err << Program << path << ": " << TrailingText(walk) << "\n";
        bad = true;
    }
    // These totals make the exit code 1 but do not stop the listing, which has already been
    // printed.
    if (walk.Titles == 0) {
        err << Program << path << ": the film list holds no title\n";
        bad = true;
    } else if (walk.Titles > static_cast<std::uint64_t>(MaxMovieCount)) {
        err << Program << path << ": " << TooManyText(walk) << "; build refuses the listing\n";
        bad = true;
    }
    return bad ? ExitRefused : ExitSuccess;
}

// Unlike List, problems with records go to out, because they are the command's result; err is kept
// for usage and file errors.
int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int code = ExitSuccess;
    const UniqueFd file = OpenInput(args, err, "check", code);
    if (!file.IsOpen()) {
        return code;
    }
    const std::string& path = args[1];
    bool bad = false;
    RecordWalk walk;
    try {
        // Each title record is judged on its own by FindRecordProblem; the update record is not
        // checked.
        WalkRecords(file.Get(), path, walk, [&](std::uint64_t number, const TCellString& t) {
            if (const std::optional<std::string> problem = FindRecordProblem(t)) {
                out << path << ": record " << number << ": " << *problem << "\n";
                bad = true;
            }
        });
    } catch (const FileError& error) {
        err << Program << error.what() << "\n";
        return ExitUsageOrFile;
    }
    if (walk.TrailingBytes != 0) {
        out << path << ": " << TrailingText(walk) << "\n";
        bad = true;
    }
    if (walk.Titles == 0) {
        out << path << ": the film list holds no title\n";
        bad = true;
    } else if (walk.Titles > static_cast<std::uint64_t>(MaxMovieCount)) {
        out << path << ": " << TooManyText(walk) << "\n";
        bad = true;
    }
    // The summary is printed only when nothing at all was reported, trailing bytes and counts
    // included.
    if (!bad) {
        out << path << ": " << Titles(walk.Titles);
        if (walk.Update) {
            out << ", update " << static_cast<int>(*walk.Update);
        }
        out << "; every title can be played\n";
    }
    return bad ? ExitRefused : ExitSuccess;
}

} // namespace

int RunFilmsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // With no command there is nothing to run, so the usage text goes to err with exit code 2.
    if (args.empty()) {
        err << Usage;
        return ExitUsageOrFile;
    }
    const std::string& command = args[0];
    // Help goes to out with exit code 0, because it was asked for.
    if (command == "--help" || command == "-h") {
        out << Usage;
        return ExitSuccess;
    }
    // Each command gets the whole argument list with its own name first, which is why OpenInput
    // wants exactly two arguments.
    if (command == "build") {
        return Build(args, out, err);
    }
    if (command == "list") {
        return List(args, out, err);
    }
    if (command == "check") {
        return Check(args, out, err);
    }
    return UsageError(err, "unknown command '" + command + "'");
}

} // namespace trivel::films
