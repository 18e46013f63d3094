// The three commands of trivel-films over files: compile a text list, list a film list, check one.
#include "FilmsTool.h"

#include "FilmList.h"
#include "FilmText.h"
#include "UniqueFd.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace trivel::films {

namespace {

constexpr const char* Usage =
    "Usage: trivel-films build LIST.txt OUT.dat [--update N]\n"
    "       trivel-films list FILE.dat\n"
    "       trivel-films check FILE.dat\n"
    "       trivel-films --help\n"
    "\n"
    "  build   compile a UTF-8 text list, one title a line (Latin or Serbian Cyrillic),\n"
    "          into a film list of 120-byte records; with --update N (0..31) an update\n"
    "          record comes first. Every error is printed as FILE:LINE:COLUMN: reason and\n"
    "          nothing is written unless the whole list is accepted.\n"
    "  list    print the titles of a film list as text that build reads back to the same\n"
    "          bytes; an update record shows as a first line \"# update N\", a comment:\n"
    "          give build --update N to write it again.\n"
    "  check   report every record that cannot be played. Records are numbered from 0,\n"
    "          as in the file; record 0 is the update record when there is one.\n"
    "\n"
    "Exit codes:\n"
    "  0  success\n"
    "  1  the list is refused, or the film list has records that are bad\n"
    "  2  usage error, or a file cannot be opened, read or written\n";

constexpr const char* Program = "trivel-films: ";

std::string Titles(std::uint64_t count) {
    return std::to_string(count) + (count == 1 ? " title" : " titles");
}

// Opens a regular file for reading. Devices and pipes are refused: /dev/zero would never end.
int OpenForReading(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (S_ISDIR(info.st_mode)) {
        error = std::strerror(EISDIR);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads up to size bytes, fewer only at the end of the file. Returns the count, or -1.
long ReadFully(int fd, char* buffer, std::size_t size, std::string& error) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, buffer + done, size - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = std::strerror(errno);
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long>(done);
}

bool ReadWholeFile(const std::string& path, std::string& text, std::string& error) {
    UniqueFd file(OpenForReading(path, error));
    if (file.Get() < 0) {
        return false;
    }
    char buffer[65536];
    for (;;) {
        const long got = ReadFully(file.Get(), buffer, sizeof buffer, error);
        if (got < 0) {
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        if (static_cast<std::size_t>(got) < sizeof buffer) {
            return true;
        }
    }
}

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

int UsageError(std::ostream& err, const std::string& message) {
    err << Program << message << "\n" << Program << "try 'trivel-films --help'\n";
    return ExitUsageOrFile;
}

int Build(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    std::optional<std::uint8_t> update;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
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

    std::string text;
    std::string error;
    if (!ReadWholeFile(listPath, text, error)) {
        err << Program << listPath << ": " << error << "\n";
        return ExitUsageOrFile;
    }
    const CompiledList list = CompileList(text);
    for (const ListMessage& warning : list.Warnings) {
        err << listPath << ":" << warning.Line << ":" << warning.Column
            << ": warning: " << warning.Text << "\n";
    }
    for (const ListMessage& problem : list.Errors) {
        if (problem.Line == 0) {
            err << Program << listPath << ": " << problem.Text << "\n";
        } else {
            err << listPath << ":" << problem.Line << ":" << problem.Column << ": " << problem.Text
                << "\n";
        }
    }
    if (!list.Ok()) {
        err << Program << listPath << " refused; " << outPath << " not written\n";
        return ExitRefused;
    }
    if (!WriteFileAtomically(outPath, FilmFileBytes(list.Titles, update), error)) {
        err << Program << outPath << ": " << error << "\n";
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
    std::optional<std::uint8_t> Update;
    std::uint64_t Titles = 0;
    std::size_t TrailingBytes = 0;
    std::uint64_t Records = 0;
};

template <typename OnTitle>
bool WalkRecords(int fd, RecordWalk& walk, std::string& error, OnTitle onTitle) {
    TCellString record;
    for (;;) {
        const long got =
            ReadFully(fd, reinterpret_cast<char*>(&record), sizeof(TCellString), error);
        if (got < 0) {
            return false;
        }
        if (got < static_cast<long>(sizeof(TCellString))) {
            walk.TrailingBytes = static_cast<std::size_t>(got);
            return true;
        }
        const std::uint64_t number = walk.Records++;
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

std::string TooManyText(const RecordWalk& walk) {
    return "it holds " + std::to_string(walk.Titles) + " titles, more than the " +
           std::to_string(MaxMovieCount) + " the game can count";
}

int OpenInput(const std::vector<std::string>& args, std::ostream& err, const char* command,
              int& fd) {
    if (args.size() != 2) {
        return UsageError(err, std::string(command) + " takes one film list");
    }
    std::string error;
    fd = OpenForReading(args[1], error);
    if (fd < 0) {
        err << Program << args[1] << ": " << error << "\n";
        return ExitUsageOrFile;
    }
    return ExitSuccess;
}

int List(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int fd = -1;
    if (const int code = OpenInput(args, err, "list", fd); code != ExitSuccess) {
        return code;
    }
    UniqueFd file(fd);
    const std::string& path = args[1];
    bool bad = false;
    RecordWalk walk;
    std::string error;
    bool first = true;
    const bool read = WalkRecords(fd, walk, error, [&](std::uint64_t number, const TCellString& t) {
        if (first && walk.Update) {
            out << "# update " << static_cast<int>(*walk.Update) << "\n";
        }
        first = false;
        const TitleLine line = FormatTitleLine(t);
        if (line.Text) {
            out << *line.Text << "\n";
        } else {
            err << Program << path << ": record " << number << ": " << line.Problem << "\n";
            bad = true;
        }
    });
    if (!read) {
        err << Program << path << ": " << error << "\n";
        return ExitUsageOrFile;
    }
    if (first && walk.Update) {
        out << "# update " << static_cast<int>(*walk.Update) << "\n";
    }
    if (walk.TrailingBytes != 0) {
        err << Program << path << ": " << TrailingText(walk) << "\n";
        bad = true;
    }
    if (walk.Titles == 0) {
        err << Program << path << ": the film list holds no title\n";
        bad = true;
    }
    return bad ? ExitRefused : ExitSuccess;
}

int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int fd = -1;
    if (const int code = OpenInput(args, err, "check", fd); code != ExitSuccess) {
        return code;
    }
    UniqueFd file(fd);
    const std::string& path = args[1];
    bool bad = false;
    RecordWalk walk;
    std::string error;
    const bool read = WalkRecords(fd, walk, error, [&](std::uint64_t number, const TCellString& t) {
        if (const std::optional<std::string> problem = FindRecordProblem(t)) {
            out << path << ": record " << number << ": " << *problem << "\n";
            bad = true;
        }
    });
    if (!read) {
        err << Program << path << ": " << error << "\n";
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

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    auto fail = [&](int err) {
        error = std::strerror(err);
        ::unlink(temp.c_str());
        return false;
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int err = errno;
            ::close(fd);
            return fail(err);
        }
        done += static_cast<std::size_t>(wrote);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(err);
    }
    if (::close(fd) != 0) {
        return fail(errno);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        return fail(errno);
    }
    return true;
}

int RunFilmsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << Usage;
        return ExitUsageOrFile;
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h") {
        out << Usage;
        return ExitSuccess;
    }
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
