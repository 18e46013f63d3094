// The save under load: two processes saving one file as fast as they can while a third reads it.
// Every read must be one writer's table, whole. Bounded by the number of saves, not by time.
#include "FileError.h"
#include "SaveFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace trivel {
namespace {

constexpr int SavesPerWriter = 300;
constexpr std::size_t TableBytes = 280;
// Far above what the saves take; only there so that a fault cannot make the reader spin forever.
constexpr long ReadCap = 50'000'000;

// The whole file as one open and reads; empty when it is not there at that moment.
std::string ReadWhole(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::string();
    }
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

pid_t StartWriter(const std::string& path, const std::string& bytes) {
    const pid_t child = ::fork();
    if (child == 0) {
        int failed = 0;
        for (int i = 0; i < SavesPerWriter; ++i) {
            try {
                SaveDataFile(path, bytes);
            } catch (const FileError&) {
                ++failed;
            }
        }
        ::_exit(std::min(failed, 100));
    }
    return child;
}

TEST(SaveStress, TwoWritersAndAReaderSeeOnlyWholeTables) {
    test::TempFolder folder;
    const std::string path = folder / "Tabela.dat";
    const std::string first(TableBytes, 'A');
    const std::string second(TableBytes, 'B');
    test::WriteFile(path, first);

    pid_t writers[] = {StartWriter(path, first), StartWriter(path, second)};
    ASSERT_GT(writers[0], 0);
    ASSERT_GT(writers[1], 0);

    long reads = 0;
    long bad = 0;
    int running = 2;
    int failedSaves = 0;
    const auto ended = [&](int status) {
        failedSaves += WIFEXITED(status) ? WEXITSTATUS(status) : SavesPerWriter;
    };
    while (running > 0 && reads < ReadCap) {
        const std::string seen = ReadWhole(path);
        ++reads;
        if (seen != first && seen != second) {
            ++bad;
        }
        for (pid_t& writer : writers) {
            int status = 0;
            if (writer > 0 && ::waitpid(writer, &status, WNOHANG) == writer) {
                ended(status);
                writer = 0;
                --running;
            }
        }
    }
    for (const pid_t writer : writers) {
        int status = 0;
        if (writer > 0 && ::waitpid(writer, &status, 0) == writer) {
            ended(status);
        }
    }
    std::cout << "2 writers x " << SavesPerWriter << " saves, " << reads << " reads, " << bad
              << " not a whole table, " << failedSaves << " failed saves\n";
    RecordProperty("reads", std::to_string(reads));
    RecordProperty("bad_reads", std::to_string(bad));

    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
    EXPECT_EQ(failedSaves, 0);
    const std::string last = ReadWhole(path);
    EXPECT_TRUE(last == first || last == second);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Tabela.dat"});
}

} // namespace
} // namespace trivel
