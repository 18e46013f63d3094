// Tests of the trivel-films commands on real files, in-process and as the built executable.
#include "FilmList.h"
#include "FilmTestSupport.h"
#include "FilmsTool.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace trivel::films {
namespace {

using testing::Bytes;
using testing::Hex;
using testing::Record;

// Outcome of one in-process run; Code stays -1 until RunFilmsTool has returned a value for it.
struct ToolRun {
    int Code = -1;
    std::string Out;
    std::string Err;
};

// Runs the tool in this process with string streams standing for standard output and standard
// error, so a test can inspect both texts and the exit code without starting a process.
ToolRun Films(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    run.Code = RunFilmsTool(args, out, err);
    run.Out = out.str();
    run.Err = err.str();
    return run;
}

// Substring test. An empty part is always found, so cases that expect no particular message pass
// "" as the text to look for.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A fresh folder for each test.
class InFolder : public ::testing::Test {
protected:
    // Joins a bare file name onto this test's own folder.
    std::string PathOf(const std::string& name) const { return folder_ / name; }
    // Writes the bytes and returns the full path, so the result can be handed straight to the tool
    // as an argument.
    std::string Write(const std::string& name, const std::string& bytes) const {
        trivel::test::WriteFile(PathOf(name), bytes);
        return PathOf(name);
    }
    static std::string Read(const std::string& path) { return trivel::test::ReadFile(path); }
    // Entry names in the test folder. Tests compare them with a full list to prove that no stray
    // output or temporary file was left behind; those lists are written in name order.
    std::vector<std::string> Names() const { return folder_.Names(); }

    // Each TEST_F builds a new fixture, so every test gets its own empty folder.
    trivel::test::TempFolder folder_;
};

// Fixture for the tests that call RunFilmsTool in-process.
class FilmsTool : public InFolder {};

TEST_F(FilmsTool, BuildWritesTheUpdateRecordAndTitlesByteForByte) {
    // A comment line and a blank line give no record. The Latin and the Cyrillic title each give
    // one.
    const std::string list = Write("lista.txt", "# dva naslova\n"
                                                "Ko to tamo peva\n"
                                                "\n"
                                                "ЏЕМ\n");
    // --update 1 makes the file start with an update record before the titles.
    const ToolRun run = Films({"build", list, PathOf("Filmovi.dat"), "--update", "1"});
    ASSERT_EQ(run.Code, ExitSuccess) << run.Err;
    // The update record comes first, then one 120-byte record per title in list order, each closed
    // by an end cell.
    const std::string expected =
        Record("020100") +
        Record("024B20 024F20 022020 025420 024F20 022020 025420 024120 024D20 024F20 022020 "
               "025020 024520 025620 024120 020000") +
        Record("02448E 024520 024D20 020000");
    // Comparing the Hex forms makes a mismatch print readable bytes instead of raw binary.
    EXPECT_EQ(Hex(Read(PathOf("Filmovi.dat"))), Hex(expected));
    // Only the list and the built file exist, so no temporary file survived the build.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Filmovi.dat", "lista.txt"}));
}

// A refused list must leave no output at all: no new file, an old file untouched, no temp file.
TEST_F(FilmsTool, RefusedListWritesNothingAndKeepsTheOldFile) {
    const std::string list = Write("lista.txt", "STARI GRAD\n"
                                                "   \n"
                                                "RAT 2\n"
                                                "MAX\n");
    // No --update and no update line, so no update record would be written.
    ToolRun run = Films({"build", list, PathOf("novi.dat")});
    EXPECT_EQ(run.Code, ExitRefused);
    // Errors are located as path:line:column, with columns counted from 1.
    EXPECT_TRUE(Contains(run.Err, list + ":3:5: \"2\" is not a letter")) << run.Err;
    EXPECT_TRUE(Contains(run.Err, list + ":4:3: \"X\" is not a letter")) << run.Err;
    EXPECT_TRUE(Contains(run.Err, "trivel-films: ")) << run.Err;
    // The refused build created nothing: novi.dat is absent and so is any temporary file.
    EXPECT_EQ(Names(), (std::vector<std::string>{"lista.txt"}));

    // An existing one-title file that a refused build must leave exactly as it was.
    const std::string old = Record("024120 020000");
    const std::string oldPath = Write("stari.dat", old);
    // The --update value 2 is valid here, so the refusal comes only from the list's bad lines, and
    // the old file must keep its bytes.
    run = Films({"build", list, oldPath, "--update", "2"});
    EXPECT_EQ(run.Code, ExitRefused);
    EXPECT_EQ(Hex(Read(oldPath)), Hex(old));
    EXPECT_EQ(Names(), (std::vector<std::string>{"lista.txt", "stari.dat"}));
}

TEST_F(FilmsTool, BuildWarnsOfDuplicatesNamingBothLinesAndStillWrites) {
    // Titles differing only in case count as the same title.
    const std::string list = Write("lista.txt", "LJUBAV\nPAD\nljubav\n");
    const ToolRun run = Films({"build", list, PathOf("f.dat")});
    EXPECT_EQ(run.Code, ExitSuccess);
    // The warning sits on the later line and names the earlier one, and the build still succeeds.
    EXPECT_TRUE(Contains(run.Err, list + ":3:1: warning: the same title as line 1")) << run.Err;
    // Three records for three titles: the duplicate is kept, and no update record is written
    // because neither an option nor an update line asks for one.
    EXPECT_EQ(Read(PathOf("f.dat")).size(), 3u * 120u);
}

// Every malformed command line or unusable path must give ExitUsageOrFile with some text on
// standard error, and must create no file.
TEST_F(FilmsTool, BadArgumentsAndUnreadableFilesAreExitTwoAndWriteNothing) {
    const std::string list = Write("lista.txt", "A\n");
    // A named pipe stands for input that may never end. Reading it would block the test, so each
    // case that names it must be refused before any read.
    ASSERT_EQ(::mkfifo(PathOf("pipe").c_str(), 0666), 0);
    const std::string out = PathOf("f.dat");
    // The cases are update numbers out of range (32, -1), not a number, or missing; an unknown
    // option; a missing output path; a missing input; a folder as input; an output inside a
    // missing folder; list or check with no file, a missing file, a folder or a pipe; an unknown
    // command; and no arguments at all.
    const std::vector<std::vector<std::string>> cases = {
        {"build", list, out, "--update", "32"},
        {"build", list, out, "--update", "-1"},
        {"build", list, out, "--update", "x"},
        {"build", list, out, "--update"},
        {"build", list, out, "--verbose"},
        {"build", list},
        {"build", PathOf("nema.txt"), out},
        {"build", folder_.Path(), out},
        {"build", list, PathOf("nema/f.dat")},
        {"list"},
        {"list", PathOf("nema.dat")},
        {"check", PathOf("nema.dat")},
        {"check", folder_.Path()},
        // A pipe or a device may never end; they are refused rather than read forever.
        {"check", PathOf("pipe")},
        {"list", PathOf("pipe")},
        {"build", PathOf("pipe"), out},
        {"zbuild", list, out},
        {},
    };
    for (const auto& args : cases) {
        const ToolRun run = Films(args);
        // The joined arguments name the failing case in the assertion message.
        std::string joined;
        for (const auto& a : args) {
            joined += a + " ";
        }
        EXPECT_EQ(run.Code, ExitUsageOrFile) << joined;
        EXPECT_FALSE(run.Err.empty()) << joined;
    }
    // After all eighteen cases only the list and the pipe remain, so f.dat was never created.
    EXPECT_EQ(Names(), (std::vector<std::string>{"lista.txt", "pipe"}));
    // A missing file is reported with the path followed by the system's text for ENOENT.
    const ToolRun missing = Films({"check", PathOf("nema.dat")});
    EXPECT_TRUE(Contains(missing.Err, PathOf("nema.dat") + ": No such file or directory"))
        << missing.Err;
}

// The output path is an existing folder, so the final write cannot replace it.
TEST_F(FilmsTool, BuildIntoAFolderPathFailsWithoutLeavingATempFile) {
    const std::string list = Write("lista.txt", "A\n");
    std::filesystem::create_directory(PathOf("folder"));
    const ToolRun run = Films({"build", list, PathOf("folder")});
    EXPECT_EQ(run.Code, ExitUsageOrFile);
    // The folder is still there and nothing was added beside it, which includes any temporary file
    // made before the failed replace.
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "lista.txt"}));
}

TEST_F(FilmsTool, HelpDocumentsTheExitCodes) {
    // Both spellings print help to standard output and exit with success.
    for (const char* flag : {"--help", "-h"}) {
        const ToolRun run = Films({flag});
        EXPECT_EQ(run.Code, ExitSuccess);
        EXPECT_TRUE(Contains(run.Out, "0  success")) << run.Out;
        EXPECT_TRUE(Contains(run.Out, "1  the list is refused")) << run.Out;
        EXPECT_TRUE(Contains(run.Out, "2  usage error")) << run.Out;
    }
    // With no arguments the usage text goes to standard error; the exit code is checked in the
    // usage-error test.
    const ToolRun bare = Films({});
    EXPECT_TRUE(Contains(bare.Err, "Usage: trivel-films"));
}

// An editor learns the text format from --help alone: once it said nothing of "|", comments or
// the limits, and a forgotten bar built a title no player could solve.
TEST_F(FilmsTool, HelpStatesEveryRuleOfTheTextFormat) {
    const ToolRun run = Films({"--help"});
    ASSERT_EQ(run.Code, ExitSuccess);
    // Each fragment must appear somewhere in the --help text; their order and wording around them
    // are not checked.
    const char* rules[] = {
        "One title a line",
        "Serbian Cyrillic",
        "Q, W, X, Y",
        "DŽ, LJ and NJ are one letter",
        "Write D|Ž, L|J or N|J",
        "\"|\" may stand nowhere else",
        "at most 39 cells",
        "more than 12",
        "4 rows of 12",
        "\"#\"",
        "# update N",
        "# as written:",
        "IN|JEK",
        "NAD|Ž",
        "At most 65535 titles",
        "--force",
        "the text list itself",
    };
    for (const char* rule : rules) {
        EXPECT_TRUE(Contains(run.Out, rule)) << rule;
    }
}

TEST_F(FilmsTool, ListPrintsTheUpdateAndBarsBetweenCellsThatWouldJoin) {
    // An update-3 record followed by two titles.
    const std::string file =
        Write("f.dat", Record("020300") + Record("024E20 024120 024420 028E20 024920 020000") +
                           Record("024C4A 025520 022020 024E20 024A20 020000"));
    const ToolRun run = Films({"list", file});
    EXPECT_EQ(run.Code, ExitSuccess) << run.Err;
    // The update record becomes a first "# update 3" line. The expected text also shows that a
    // single cell holding a two-letter letter prints plain ("LJU"), while two separate cells that
    // would read as one letter are split with "|" ("NAD|ŽI", "N|J").
    EXPECT_EQ(run.Out, "# update 3\nNAD|ŽI\nLJU N|J\n");
    EXPECT_EQ(run.Err, "");
}

TEST_F(FilmsTool, ListReportsRecordsItCannotWriteAndStillListsTheRest) {
    // Records 0 and 3 are good, record 1 holds a bad cell, record 2 starts with a gap, and two
    // stray bytes follow the last whole record.
    const std::string file =
        Write("f.dat", Record("024120 020000") + Record("025120 020000") +
                           Record("022020 024220 020000") + Record("024320 020000") + "\x02\x41");
    const ToolRun run = Films({"list", file});
    // One bad record makes the whole listing ExitRefused, yet every readable title is still
    // printed.
    EXPECT_EQ(run.Code, ExitRefused);
    EXPECT_EQ(run.Out, "A\nC\n");
    // Record numbers count from 0 over the file's 120-byte records, so record 1 is the second one.
    EXPECT_TRUE(Contains(run.Err, "record 1: cell 1 is not a letter")) << run.Err;
    EXPECT_TRUE(Contains(run.Err, "record 2: the title starts with a gap")) << run.Err;
    EXPECT_TRUE(Contains(run.Err, "last 2 bytes")) << run.Err;
}

// One file for check: its bytes, the expected exit code and fragments that must all appear in
// check's standard output.
struct DamageCase {
    const char* Name;
    std::string Bytes;
    int Code;
    std::vector<std::string> Reports; // each found in the output
};

// Concatenates hex text times times; a count of zero or less gives an empty string.
std::string Repeat(const std::string& hex, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += hex;
    }
    return out;
}

TEST_F(FilmsTool, CheckReportsEveryDamagedRecord) {
    // A valid one-title record used as record 0, so the damaged record in each case is record 1.
    const std::string good = Record("024120 020000");
    // 240 bytes of FF make two whole records, both bad. Forty three-byte cells fill a 120-byte
    // record with no room for an end cell. Thirteen letters overflow a 12-letter row. Five
    // six-letter words need five rows of the four. Bytes after the last whole record are reported
    // by count: 4 and 6. A file with no title record, or only an update record, holds no title,
    // and an end cell alone or after a gap is a title with no letter.
    const DamageCase cases[] = {
        {"good, update 5", Record("020500") + good, ExitSuccess, {"1 title, update 5"}},
        {"garbage",
         std::string(240, '\xFF'),
         ExitRefused,
         {"record 0: cell 1 is not a letter (bytes FF FF FF)", "record 1: cell 1 is not a letter"}},
        {"no end cell",
         good + Record(Repeat("024120", 40)),
         ExitRefused,
         {"record 1: no end cell"}},
        {"long word",
         good + Record(Repeat("024120", 13) + "020000"),
         ExitRefused,
         {"record 1: word 1 has 13 letters"}},
        // Six-letter words take a row each.
        {"fifth row",
         good + Record(Repeat(Repeat("024120", 6) + "022020", 4) + Repeat("024120", 6) + "020000"),
         ExitRefused,
         {"record 1: needs more than 4 rows"}},
        {"partial record",
         Record("020100") + good + Bytes("024120 02"),
         ExitRefused,
         {"last 4 bytes are not a whole 120-byte record"}},
        {"empty file", "", ExitRefused, {"holds no title"}},
        {"short file", Bytes("024120 020000"), ExitRefused, {"holds no title", "last 6 bytes"}},
        {"update record only", Record("020700"), ExitRefused, {"holds no title"}},
        {"empty title",
         good + Record("020000") + Record("022020 020000"),
         ExitRefused,
         {"record 1: the title has no letter", "record 2: the title has no letter"}},
    };
    for (const DamageCase& c : cases) {
        const std::string path = Write("f.dat", c.Bytes);
        const ToolRun run = Films({"check", path});
        // check writes its reports to standard output, so the fragments are searched there and not
        // in Err.
        EXPECT_EQ(run.Code, c.Code) << c.Name << "\n" << run.Out << run.Err;
        for (const std::string& report : c.Reports) {
            EXPECT_TRUE(Contains(run.Out, report)) << c.Name << ": no \"" << report << "\" in\n"
                                                   << run.Out;
        }
    }
}

// check and list read files anybody may hand them; random bytes and damaged cells must give
// reports, never a crash or a read outside the record (the sanitizer build watches that).
TEST_F(FilmsTool, CheckAndListSurviveRandomFiles) {
    // A fixed seed makes the 300 files the same on every run, and each failure prints the file's
    // bytes in hex so it can be reproduced.
    std::mt19937 random(20240607);
    // Fragments shaped like cells, mixed with lengths other than three bytes, so cells straddle
    // record boundaries and records end part-way.
    const std::string pieces[] = {Bytes("024120"),        Bytes("022020"),     Bytes("020000"),
                                  Bytes("02448E"),        Bytes("024C4A"),     Bytes("02FF"),
                                  std::string(1, '\x01'), std::string(7, '\0')};
    for (int file = 0; file < 300; ++file) {
        std::string bytes;
        // Lengths up to 699 bytes cover files with no whole record, several whole records, and a
        // partial tail.
        const int length = static_cast<int>(random() % 700);
        // The last piece may carry the file past length; only whole pieces are added.
        while (static_cast<int>(bytes.size()) < length) {
            // About one byte in four is fully random rather than a fragment.
            if (random() % 4 == 0) {
                bytes += static_cast<char>(random() % 256);
            } else {
                bytes += pieces[random() % std::size(pieces)];
            }
        }
        const std::string path = Write("f.dat", bytes);
        const ToolRun check = Films({"check", path});
        // Only success or refusal is allowed, so any usage or file error, or another code, fails
        // the test with the bytes in hex.
        EXPECT_TRUE(check.Code == ExitSuccess || check.Code == ExitRefused) << Hex(bytes);
        const ToolRun list = Films({"list", path});
        EXPECT_TRUE(list.Code == ExitSuccess || list.Code == ExitRefused) << Hex(bytes);
        // A playable file that lists cleanly must build again into a file that lists the same.
        if (check.Code == ExitSuccess && list.Code == ExitSuccess) {
            const std::string text = Write("f.txt", list.Out);
            std::vector<std::string> args = {"build", text, PathOf("g.dat")};
            // If the listing starts with an update line, the same number is also passed as
            // --update=N.
            if (list.Out.rfind("# update ", 0) == 0) {
                // 9 is the length of "# update ", so for a listing starting "# update 12\n" the
                // substring is "12".
                args.push_back("--update=" + list.Out.substr(9, list.Out.find('\n') - 9));
            }
            ASSERT_EQ(Films(args).Code, ExitSuccess) << Hex(bytes);
            // The rebuilt file must list to exactly the same text.
            EXPECT_EQ(Films({"list", PathOf("g.dat")}).Out, list.Out) << Hex(bytes);
        }
    }
}

// The shipped list: compiled, listed and compiled again it must give the same bytes, and every
// title in it must be playable.
TEST_F(FilmsTool, ShippedListRoundTripsByteForByte) {
    const std::string first = PathOf("prvi.dat");
    // The list carries its update number in its "# update" line.
    ToolRun run = Films({"build", TRIVEL_FILM_LIST_SOURCE, first});
    ASSERT_EQ(run.Code, ExitSuccess) << run.Err;
    // Warnings go to standard error, so an empty Err means the build raised none.
    EXPECT_EQ(run.Err, "") << "the shipped list should have no warnings";

    run = Films({"check", first});
    EXPECT_EQ(run.Code, ExitSuccess) << run.Out;

    run = Films({"list", first});
    ASSERT_EQ(run.Code, ExitSuccess) << run.Err;
    // rfind with position 0 tests for a prefix: the listing must start with update 1.
    EXPECT_EQ(run.Out.rfind("# update 1\n", 0), 0u);
    const std::string text = Write("lista.txt", run.Out);
    const std::string second = PathOf("drugi.dat");
    run = Films({"build", text, second});
    ASSERT_EQ(run.Code, ExitSuccess) << run.Err;
    // Listing and then rebuilding must reproduce the first build's bytes exactly.
    EXPECT_EQ(Read(first), Read(second));

    // The game itself opens it and counts one title per listed line.
    auto opened = FilmList::Open(first);
    ASSERT_TRUE(std::holds_alternative<FilmList>(opened));
    const FilmList& list = std::get<FilmList>(opened);
    EXPECT_EQ(list.UpdateNumber(), 1);
    // The file holds one update record plus one record per title, so the title count plus one
    // equals the file size divided by 120.
    EXPECT_EQ(list.MovieCount() + 1u, Read(first).size() / 120);
}

// The executable itself: exit codes and files as a build step or a user sees them.
class FilmsProgram : public InFolder {
protected:
    // Runs the tool with its output in files of the folder; returns the exit code. A size limit
    // makes every write past it fail (EFBIG), as on a full disk.
    int Exec(const std::vector<std::string>& args, rlim_t fileSizeLimit = RLIM_INFINITY) {
        // Standard output and standard error go to files in the test folder. They are removed
        // after reading so they never show up among the folder's names.
        const std::string out = PathOf("stdout.txt");
        const std::string err = PathOf("stderr.txt");
        const pid_t pid = ::fork();
        // The child sets its limits and redirections and then execs; it never returns into the
        // test.
        if (pid == 0) {
            // With SIGXFSZ ignored, a write past the size limit fails with EFBIG instead of
            // killing the process, so the tool's own handling of the failed write is what gets
            // tested.
            std::signal(SIGXFSZ, SIG_IGN);
            // Soft and hard limits are both set. The limit also binds the redirected standard
            // output file opened next, which is how the listing test makes writes to standard
            // output fail.
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // 120 and 121 mark a failed setup or a failed execv in the child, apart from the
            // tool's own codes 0 to 2.
            if (outFd < 0 || errFd < 0) {
                ::_exit(120);
            }
            ::dup2(outFd, 1);
            ::dup2(errFd, 2);
            std::vector<char*> argv;
            // argv[0] is the built tool's path.
            std::string program = TRIVEL_FILMS_TOOL;
            argv.push_back(program.data());
            // execv wants non-const char pointers, so the arguments are copied into strings that
            // stay alive until the exec.
            std::vector<std::string> copies = args;
            for (auto& a : copies) {
                argv.push_back(a.data());
            }
            // execv requires the argument array to end with a null pointer.
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(121);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Both files are read only after waitpid, once the child has finished writing them.
        stderr_ = Read(err);
        stdout_ = Read(out);
        std::filesystem::remove(err);
        std::filesystem::remove(out);
        // A death by signal maps to 128 plus the signal number, so a crash can never pass as exit
        // code 0, 1 or 2.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Output of the last Exec call; each call replaces both.
    std::string stdout_;
    std::string stderr_;
};

TEST_F(FilmsProgram, ExitCodesMatchTheUsageText) {
    // The numbers 0, 1 and 2 are checked directly, as the usage text states them, rather than
    // through the named constants.
    EXPECT_EQ(Exec({"--help"}), 0);
    EXPECT_TRUE(Contains(stdout_, "Exit codes"));
    EXPECT_EQ(Exec({}), 2);
    EXPECT_EQ(Exec({"check", PathOf("nema.dat")}), 2);
    EXPECT_TRUE(Contains(stderr_, "trivel-films: ")) << stderr_;

    const std::string bad = Write("los.txt", "RAT 2\n");
    EXPECT_EQ(Exec({"build", bad, PathOf("f.dat")}), 1);
    EXPECT_TRUE(Contains(stderr_, bad + ":1:5: ")) << stderr_;
    EXPECT_FALSE(std::filesystem::exists(PathOf("f.dat")));

    // NAD|ŽIVETI uses the bar to ask for D and Ž as two cells.
    const std::string good = Write("dobar.txt", "STARI GRAD\nNAD|ŽIVETI\n");
    // The --update=4 form, with the value in the same argument.
    EXPECT_EQ(Exec({"build", good, PathOf("f.dat"), "--update=4"}), 0);
    EXPECT_EQ(Exec({"check", PathOf("f.dat")}), 0);
    EXPECT_EQ(Exec({"list", PathOf("f.dat")}), 0);
    // list prints the bar back, so the text matches what was built.
    EXPECT_EQ(stdout_, "# update 4\nSTARI GRAD\nNAD|ŽIVETI\n");

    Write("los.dat", Record("024120 020000") + Record(Repeat("024120", 13) + "020000"));
    // A damaged record makes check exit 1, with its report on standard output.
    EXPECT_EQ(Exec({"check", PathOf("los.dat")}), 1);
    EXPECT_TRUE(Contains(stdout_, "record 1: word 1 has 13 letters")) << stdout_;
}

// A listing that cannot be written out entirely must not report success.
TEST_F(FilmsProgram, ListThatCannotBeWrittenOutFailsWithExitTwo) {
    // 2000 one-title records and no update record, so list prints 2000 lines of "A\n", 4000 bytes
    // in all.
    std::string many;
    for (int i = 0; i < 2000; ++i) {
        many += Record("024120 020000");
    }
    const std::string file = Write("f.dat", many);
    // With a 1000-byte file size limit, writing the 4000-byte listing fails part-way, and the tool
    // must exit 2 rather than 0.
    EXPECT_EQ(Exec({"list", file}, 1000), 2);
    EXPECT_TRUE(Contains(stderr_, "cannot write")) << stderr_;
}

// What stands at OUT is the user's: only a regular file (or the one a symlink names) is replaced.
struct OddOutput {
    // Make creates the odd thing at the output path and returns false when this machine cannot,
    // which skips the case. Code and Reason are the expected exit code and an error fragment, and
    // StillThere checks what stands at the path afterwards.
    const char* Name;
    std::function<bool(const std::string& out, const std::string& folder)> Make;
    int Code;
    const char* Reason;
    std::function<bool(const std::string& out, const std::string& folder)> StillThere;
};

// Names the case in test listings.
void PrintTo(const OddOutput& c, std::ostream* out) {
    *out << c.Name;
}

// lstat, not stat, so a symlink is seen as a link and not as the file it points to.
bool ModeIs(const std::string& path, mode_t type) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

// A one-title file used as existing content that must or must not survive.
const std::string OneTitleA = Record("024120 020000");

const OddOutput OddOutputs[] = {
    {"Fifo",
     [](const std::string& p, const std::string&) { return ::mkfifo(p.c_str(), 0666) == 0; },
     ExitUsageOrFile, "imenovana cev",
     [](const std::string& p, const std::string&) { return ModeIs(p, S_IFIFO); }},
    // The null device's numbers: harmless even if it were written.
    {"Device",
     [](const std::string& p, const std::string&) {
         // mknod of a character device usually needs privileges; when it fails, Make returns false
         // and the case is skipped.
         return ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
     },
     ExitUsageOrFile, "uređaj",
     [](const std::string& p, const std::string&) { return ModeIs(p, S_IFCHR); }},
    {"WriteProtected",
     [](const std::string& p, const std::string&) {
         // The file is made read-only after writing, so the build must refuse to replace it and
         // leave its bytes as they were.
         trivel::test::WriteFile(p, OneTitleA);
         return ::chmod(p.c_str(), 0444) == 0;
     },
     ExitUsageOrFile, "zaštićena od pisanja",
     [](const std::string& p, const std::string&) {
         return trivel::test::ReadFile(p) == OneTitleA;
     }},
    {"Symlink",
     [](const std::string& p, const std::string& folder) {
         // The relative target name resolves from the link's own folder. The target starts with
         // two titles so that its replacement can be told apart.
         trivel::test::WriteFile(folder + "/target.dat", OneTitleA + OneTitleA);
         return ::symlink("target.dat", p.c_str()) == 0;
     },
     ExitSuccess, "",
     [](const std::string& p, const std::string& folder) {
         // After the build the link is still a link, and the file it names now holds exactly the
         // record that the list "B" builds.
         return ModeIs(p, S_IFLNK) &&
                trivel::test::ReadFile(folder + "/target.dat") == Record("024220 020000");
     }},
};

// Runs one build test per entry of OddOutputs, each in its own fresh folder.
class FilmsToolOddOutput : public InFolder, public ::testing::WithParamInterface<OddOutput> {};

TEST_P(FilmsToolOddOutput, BuildKeepsOddOutputsAndWritesThroughASymlink) {
    const OddOutput& c = GetParam();
    const std::string list = Write("lista.txt", "B\n");
    // Each case's output has its own name, so names never collide.
    const std::string out = PathOf(std::string("out-") + c.Name);
    if (!c.Make(out, folder_.Path())) {
        GTEST_SKIP() << "this machine cannot make a " << c.Name;
    }
    const ToolRun run = Films({"build", list, out});
    EXPECT_EQ(run.Code, c.Code) << run.Err;
    EXPECT_TRUE(Contains(run.Err, c.Reason)) << run.Err;
    EXPECT_TRUE(c.StillThere(out, folder_.Path()));
    // Temporary files begin with ".trivel-"; none may remain, even in cases that fail.
    for (const std::string& name : Names()) {
        EXPECT_NE(name.rfind(".trivel-", 0), 0u) << "temporary file left: " << name;
    }
}

// The case names become the parameter names in test listings, for example
// Kinds/FilmsToolOddOutput.BuildKeepsOddOutputsAndWritesThroughASymlink/Fifo.
INSTANTIATE_TEST_SUITE_P(Kinds, FilmsToolOddOutput, ::testing::ValuesIn(OddOutputs),
                         [](const auto& info) { return std::string(info.param.Name); });

// build never eats its input, and keeps an existing file that is not a film list unless told.
// Once `trivel-films build same.txt same.txt` replaced the editor's list with the binary file.
TEST_F(FilmsTool, BuildRefusesItsInputAndFilesThatAreNotFilmLists) {
    const std::string text = "B\n";
    // An update record plus one title: an existing film list that build may replace without
    // --force.
    const std::string filmList = Record("020300") + OneTitleA;
    // Makes OUT in the case's own folder beside its list, and returns its path.
    using MakeOut = std::function<std::string(const std::string& list, const std::string& dir)>;
    // Builds a MakeOut that writes the given bytes under name in the case's folder. The name is a
    // string literal, so holding its pointer inside the lambda is fine.
    auto file = [](const char* name, std::string bytes) -> MakeOut {
        return [name, bytes](const std::string&, const std::string& dir) {
            trivel::test::WriteFile(dir + "/" + name, bytes);
            return dir + "/" + name;
        };
    };
    // Options are appended after the list and output paths. Written tells whether OUT must hold
    // the new file or keep its old bytes.
    struct Case {
        const char* Name;
        MakeOut Out;
        std::vector<std::string> Options;
        int Code;
        const char* Says; // in the error output
        bool Written;     // OUT holds the new film list afterwards
    };
    // The list itself is refused even with --force, whether named directly, through a symlink or
    // through a hard link, so identity and not the spelled path decides. Another text file is
    // refused unless forced. 240 bytes of 'x' are two whole records, neither of them a title. An
    // older film list and an empty file are replaced without --force.
    const Case cases[] = {
        {"TheListItself",
         [](const std::string& list, const std::string&) { return list; },
         {},
         ExitUsageOrFile,
         "is the text list",
         false},
        {"TheListItselfEvenForced",
         [](const std::string& list, const std::string&) { return list; },
         {"--force"},
         ExitUsageOrFile,
         "is the text list",
         false},
        {"ASymlinkToTheList",
         [](const std::string&, const std::string& dir) {
             // The relative link target resolves inside the case's folder, next to the list.
             EXPECT_EQ(::symlink("lista.txt", (dir + "/veza.dat").c_str()), 0);
             return dir + "/veza.dat";
         },
         {"--force"},
         ExitUsageOrFile,
         "is the text list",
         false},
        {"AHardLinkToTheList",
         [](const std::string& list, const std::string& dir) {
             // A hard link is a second name for the same file, so no path comparison can catch it.
             EXPECT_EQ(::link(list.c_str(), (dir + "/druga.dat").c_str()), 0);
             return dir + "/druga.dat";
         },
         {},
         ExitUsageOrFile,
         "is the text list",
         false},
        {"AnotherTextFile",
         file("beleske.txt", "važno\n"),
         {},
         ExitUsageOrFile,
         "is not a film list",
         false},
        {"WholeRecordsThatAreNotTitles",
         file("slike.dat", std::string(240, 'x')),
         {},
         ExitUsageOrFile,
         "record 0 is not a title",
         false},
        {"AnotherTextFileForced",
         file("beleske.txt", "važno\n"),
         {"--force"},
         ExitSuccess,
         "",
         true},
        {"AnOlderFilmList", file("stari.dat", filmList), {}, ExitSuccess, "", true},
        {"AnEmptyFile", file("prazan.dat", ""), {}, ExitSuccess, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own folder, so links and names from one case never meet another.
        const std::string dir = PathOf(c.Name);
        std::filesystem::create_directory(dir);
        const std::string list = dir + "/lista.txt";
        trivel::test::WriteFile(list, text);
        const std::string out = c.Out(list, dir);
        // The old content is read before the run, so an untouched OUT can be checked by equality.
        const std::string before = Read(out);
        std::vector<std::string> args = {"build", list, out};
        args.insert(args.end(), c.Options.begin(), c.Options.end());

        const ToolRun run = Films(args);

        EXPECT_EQ(run.Code, c.Code) << run.Err;
        EXPECT_TRUE(Contains(run.Err, c.Says)) << run.Err;
        // The text list must be byte-for-byte unchanged in every case, including the refused ones.
        EXPECT_EQ(Read(list), text) << "the text list was touched";
        if (c.Written) {
            // Written cases hold the file built from the list "B", with no update record.
            EXPECT_EQ(Hex(Read(out)), Hex(Record("024220 020000")));
        } else {
            EXPECT_EQ(Read(out), before);
        }
    }
}

// Words that begin with a prefix meeting J or Ž, written without the bar, are built as written
// but named: a player guessing N and J (or D and Ž) would never find the letter they make.
TEST_F(FilmsTool, BuildWarnsOfPrefixPairsUnlessBarredOrListedAsWritten) {
    struct Case {
        const char* Name;
        const char* Text;
        // Only the order of the fragments is checked; a fragment need not be a whole warning.
        std::vector<std::string> Warned; // "LINE:COLUMN: ... \"WORD\"" fragments, in order
    };
    // Latin words that start with a prefix and then a pair such as NJ or DŽ are warned about
    // unless barred or listed as written. Words where the pair truly is one letter, pairs not at a
    // word's start, and Cyrillic or single digraph characters raise no warning. An "# as written:"
    // line anywhere in the list silences its word, matched without regard to case.
    const Case cases[] = {
        {"EachKnownPrefix",
         "INJEKCIJA\nkonjunktura\nNADŽIVETI SVE\nPODŽANR\nODŽALITI\nPREDŽETVENI\nVANJEZIČKI\n"
         "KONJUGACIJA\n",
         {":1:1: warning: \"INJEKCIJA\" is read with NJ as one letter, but after the prefix IN "
          "it is usually two: write IN|JEKCIJA",
          ":2:1: warning: \"KONJUNKTURA\" is read with NJ",
          ":3:1: warning: \"NADŽIVETI\" is read with DŽ", ":4:1: warning: \"PODŽANR\"",
          ":5:1: warning: \"ODŽALITI\"", ":6:1: warning: \"PREDŽETVENI\"",
          ":7:1: warning: \"VANJEZIČKI\"", ":8:1: warning: \"KONJUGACIJA\""}},
        {"TheWordIsFoundInTheTitle", "MOJ NADŽIVELI BRAT\n", {":1:5: warning: \"NADŽIVELI\""}},
        {"TheSuggestionHasTheBar", "ODŽALITI\n", {"write OD|ŽALITI"}},
        {"BarredWordsAreMeant", "IN|JEKCIJA\nNAD|ŽIVETI\nKON|JUNKTURA\n", {}},
        {"WordsThatHoldTheLetter", "KONJ\nKONJANIK\nINJE\nODŽAK\nODŽAČAR\nNADŽAK\nDŽEM\n", {}},
        {"NotAtTheStartOfAWord", "SNADŽIVETI\nKAPODŽ\n", {}},
        // Cyrillic and the digraph characters say which letter they are.
        {"CyrillicIsNeverAmbiguous", "НАДЖИВЕТИ\nОЏАК\nКОЊУНКТУРА\nǄEM\n", {}},
        {"ListedAsWrittenAnywhereInTheList",
         "KONJUNKTURA\nODŽALITI\n# as written: konjunktura\n",
         {":2:1: warning: \"ODŽALITI\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string list = Write("lista.txt", c.Text);
        // Every case must still build successfully; the warnings never refuse the list.
        const ToolRun run = Films({"build", list, PathOf("f.dat"), "--force"});
        EXPECT_EQ(run.Code, ExitSuccess) << run.Err;
        // All warnings are counted, so a warning that matches no expected fragment fails the case
        // too.
        std::size_t warnings = 0;
        for (std::size_t at = run.Err.find("warning:"); at != std::string::npos;
             at = run.Err.find("warning:", at + 1)) {
            ++warnings;
        }
        EXPECT_EQ(warnings, c.Warned.size()) << run.Err;
        std::size_t from = 0;
        for (const std::string& warned : c.Warned) {
            // Each fragment is searched from where the previous one matched, so the warnings must
            // come in the listed order.
            const std::size_t at = run.Err.find(warned, from);
            EXPECT_NE(at, std::string::npos) << warned << " in\n" << run.Err;
            // After a miss the search start stays where it was, so the later fragments are still
            // checked.
            from = at == std::string::npos ? from : at;
        }
    }
}

// list writes "# update N"; build reads it back, so a round trip keeps the update record.
TEST_F(FilmsTool, BuildHonoursTheUpdateLineThatListWrites) {
    struct Case {
        const char* Name;
        const char* Text;
        std::vector<std::string> Options;
        int Code;
        std::string Bytes; // the film list written, when Code is success
        const char* Says;  // in the error output
    };
    // The record that the title "B" builds.
    const std::string b = Record("024220 020000");
    // In every case that sets one, the update number appears as the hex byte after 02 in the first
    // record: 3 gives 020300, 31 gives 021F00. Blanks, comment lines, extra spaces and a CR are
    // allowed around the update line. --update overrides the line, with a warning only when the
    // numbers differ. Other words after "#" make a comment. A number outside 0 to 31, a line after
    // a title, or a second line refuses the list.
    const Case cases[] = {
        {"UpdateLine", "# update 3\nB\n", {}, ExitSuccess, Record("020300") + b, ""},
        {"BlanksAndCommentsBefore",
         "\n# lista\n  #   update   31  \r\nB\n",
         {},
         ExitSuccess,
         Record("021F00") + b,
         ""},
        {"OptionAlone", "B\n", {"--update", "4"}, ExitSuccess, Record("020400") + b, ""},
        {"OptionReplacesTheLine",
         "# update 3\nB\n",
         {"--update", "4"},
         ExitSuccess,
         Record("020400") + b,
         ":1: warning: --update 4 replaces the list's update 3"},
        {"SameNumberTwiceSaysNothing",
         "# update 3\nB\n",
         {"--update", "3"},
         ExitSuccess,
         Record("020300") + b,
         ""},
        {"OtherWordsAreAComment",
         "# update the list on Monday\n# updated 3\nB\n",
         {},
         ExitSuccess,
         b,
         ""},
        {"OutOfRange", "# update 32\nB\n", {}, ExitRefused, "", ":1:1: update 32"},
        {"LongNumberQuotedByItsFirstDigits",
         "# update 0000000000000000000000001\nB\n",
         {},
         ExitRefused,
         "",
         ":1:1: update 00000000…: the update number is 0 to 31"},
        {"AfterATitle", "B\n# update 3\n", {}, ExitRefused, "", ":2:1: the update line must come"},
        {"Twice",
         "# update 3\n# update 4\nB\n",
         {},
         ExitRefused,
         "",
         ":2:1: a second update line; the first is line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string list = Write("lista.txt", c.Text);
        const std::string out = PathOf("f.dat");
        // Removing the output first lets the refused cases prove that they wrote nothing, rather
        // than see an earlier case's file.
        std::filesystem::remove(out);
        std::vector<std::string> args = {"build", list, out};
        args.insert(args.end(), c.Options.begin(), c.Options.end());

        const ToolRun run = Films(args);

        EXPECT_EQ(run.Code, c.Code) << run.Err;
        EXPECT_TRUE(Contains(run.Err, c.Says)) << run.Err;
        if (c.Code == ExitSuccess) {
            EXPECT_EQ(Hex(Read(out)), Hex(c.Bytes));
        } else {
            EXPECT_FALSE(std::filesystem::exists(out));
        }
    }

    // The round trip: list, build the listing, the same bytes and no warning. NADŽI holds DŽ
    // as one letter in the file, so the listing says it is meant as written.
    const std::string nadzi = Record("024E20 024120 02448E 024920 020000");
    // Update 7, then the titles B, NADŽI and A.
    const std::string original = Write("orig.dat", Record("020700") + b + nadzi + OneTitleA);
    const ToolRun listed = Films({"list", original});
    ASSERT_EQ(listed.Code, ExitSuccess) << listed.Err;
    // The listing ends with an "# as written:" line for NADŽI, so the rebuild builds DŽ as one
    // cell without a prefix warning.
    EXPECT_EQ(listed.Out, "# update 7\nB\nNADŽI\nA\n# as written: NADŽI\n");
    const std::string text = Write("kopija.txt", listed.Out);
    const ToolRun rebuilt = Films({"build", text, PathOf("kopija.dat")});
    ASSERT_EQ(rebuilt.Code, ExitSuccess) << rebuilt.Err;
    EXPECT_EQ(rebuilt.Err, "");
    // The rebuilt file matches the original byte for byte, update record included.
    EXPECT_EQ(Hex(Read(PathOf("kopija.dat"))), Hex(Read(original)));
}

// A line of ten million digits once printed ten million errors; the report must stay readable.
TEST_F(FilmsTool, ErrorsAreBoundedPerLineAndPerList) {
    std::string text = "ABC 1234567890\n";
    for (int line = 0; line < 150; ++line) {
        text += "RAT 2\n";
    }
    const std::string list = Write("lista.txt", text);
    const ToolRun run = Films({"build", list, PathOf("f.dat")});
    EXPECT_EQ(run.Code, ExitRefused);
    std::istringstream lines(run.Err);
    std::vector<std::string> errors;
    for (std::string line; std::getline(lines, line);) {
        errors.push_back(line);
    }
    // Line 1: five digits reported, then the rest counted; then 94 lines of "RAT 2" fill the
    // hundred, the other 56 are counted; then the refusal.
    ASSERT_EQ(errors.size(), 102u) << run.Err;
    EXPECT_EQ(errors[0],
              list + ":1:5: \"1\" is not a letter of the alphabet (write numbers in words)");
    EXPECT_EQ(errors[5], list + ":1:10: … and 5 more errors on this line");
    EXPECT_EQ(errors[99],
              list + ":95:5: \"2\" is not a letter of the alphabet (write numbers in words)");
    EXPECT_EQ(errors[100], "trivel-films: … and 56 more errors");
    EXPECT_EQ(errors[101],
              "trivel-films: " + list + " refused; " + PathOf("f.dat") + " not written");
}

TEST_F(FilmsTool, LongWordIsQuotedByItsFirstLetters) {
    // One word of 30 letters, far past the 12 a row holds.
    const std::string list = Write("lista.txt", std::string(30, 'A') + "\n");
    const ToolRun run = Films({"build", list, PathOf("f.dat")});
    EXPECT_EQ(run.Code, ExitRefused);
    // The word is quoted by its first 16 letters and an ellipsis, and the message gives its full
    // length.
    EXPECT_TRUE(Contains(run.Err, list + ":1:1: word \"AAAAAAAAAAAAAAAA…\" has 30 letters; a "
                                         "board row holds 12"))
        << run.Err;
}

// list | build must never silently give another file: what list prints but build refuses is
// said, and the exit code is not 0.
TEST_F(FilmsTool, ListSaysWhichPrintedTitlesBuildWouldRefuse) {
    // Records: A, a 13-letter word, and five six-letter words that need five rows.
    const std::string file =
        Write("f.dat", Record("024120 020000") + Record(Repeat("024120", 13) + "020000") +
                           Record(Repeat(Repeat("024220", 6) + "022020", 4) + Repeat("024220", 6) +
                                  "020000"));
    const ToolRun run = Films({"list", file});
    EXPECT_EQ(run.Code, ExitRefused);
    // list prints all three titles in full, so the text alone would not show the problem.
    EXPECT_EQ(run.Out, "A\n" + std::string(13, 'A') + "\nBBBBBB BBBBBB BBBBBB BBBBBB BBBBBB\n");
    // Standard error names each printed title that build would refuse, and why, and the exit code
    // is ExitRefused.
    EXPECT_TRUE(Contains(run.Err, "record 1: listed, but build refuses it: word \"AAAAAAAAAAAAA\" "
                                  "has 13 letters"))
        << run.Err;
    EXPECT_TRUE(Contains(run.Err, "record 2: listed, but build refuses it: the title needs more "
                                  "than 4 rows"))
        << run.Err;
}

} // namespace
} // namespace trivel::films
