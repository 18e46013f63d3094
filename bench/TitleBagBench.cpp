// The time a title draw keeps the caller (the window's thread) with its bag file
// (Naslovi.odigrani): on a quiet disk, on a disk busy with another program's writes, and with the
// file locked by another running game. The figures are in docs/play-state.md.
//   bench-title-bag FILMOVI.DAT [FOLDER] [DRAWS]
// FOLDER (on the disk to measure; default the current one) gets a fresh subfolder, removed after.
#include "FilmList.h"
#include "Random.h"
#include "TitleBag.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A stable generator, so that every run draws the same titles.
class Lcg final : public trivel::RandomSource {
public:
    std::uint32_t Random(std::uint32_t n) override {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return n == 0 ? 0 : static_cast<std::uint32_t>((state_ >> 33) % n);
    }

private:
    std::uint64_t state_ = 42;
};

// Draws `count` titles with a bag file at `path`, each timed; the first (which hashes the list)
// apart.
void Measure(const char* name, const trivel::FilmList& films, const std::string& path, int count) {
    Lcg random;
    trivel::TitleBagFile bag(path, "", "");
    std::vector<double> times;
    double first = 0;
    for (int d = 0; d < count; ++d) {
        if (d % 20 == 0) {
            bag.NewGame();
        }
        const Clock::time_point start = Clock::now();
        bag.Draw(films, random);
        const double ms = Ms(Clock::now() - start);
        if (d == 0) {
            first = ms;
        } else {
            times.push_back(ms);
        }
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) {
        return times.empty() ? 0.0 : times[static_cast<std::size_t>(q * (times.size() - 1))];
    };
    std::printf("%-34s first %7.2f ms  median %7.2f  p90 %7.2f  max %7.2f  (%zu draws)%s\n", name,
                first, at(0.5), at(0.9), times.empty() ? 0.0 : times.back(), times.size() + 1,
                bag.Told().empty() ? "" : "  [told: file not used]");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench-title-bag FILMOVI.DAT [FOLDER] [DRAWS]\n");
        return 2;
    }
    auto opened = trivel::FilmList::Open(argv[1]);
    if (!std::holds_alternative<trivel::FilmList>(opened)) {
        std::fprintf(stderr, "%s: cannot be opened\n", argv[1]);
        return 1;
    }
    const trivel::FilmList& films = std::get<trivel::FilmList>(opened);
    const std::filesystem::path root = std::filesystem::path(argc > 2 ? argv[2] : ".") /
                                       ("title-bag-bench-" + std::to_string(::getpid()));
    const int draws = argc > 3 ? std::atoi(argv[3]) : 200;
    std::filesystem::create_directories(root);
    const std::string path = (root / trivel::TitleBagFileName).string();
    std::printf("%u titles, bag file %s\n", films.MovieCount(), path.c_str());

    Measure("quiet disk", films, path, draws);

    // Another program writing and syncing a large file meanwhile: each sync of the bag waits
    // behind it.
    {
        std::atomic<bool> stop{false};
        std::thread writer([&] {
            const std::string big = (root / "busy").string();
            const std::vector<char> block(4 << 20, 'x');
            while (!stop) {
                const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                for (int i = 0; i < 8 && !stop; ++i) {
                    if (::write(fd, block.data(), block.size()) < 0) {
                        break;
                    }
                }
                ::fsync(fd);
                ::close(fd);
            }
        });
        Measure("disk busy with another's writes", films, path, std::max(draws / 4, 2));
        stop = true;
        writer.join();
    }

    // Another running game holds the file's lock (as it does for the length of its own draw, or
    // for good when it hangs): each draw waits for it, then goes on with the run's own bag.
    {
        const int holder = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        ::flock(holder, LOCK_EX);
        Measure("locked by another game", films, path, 5);
        ::close(holder);
    }
    std::filesystem::remove_all(root);
    return 0;
}
