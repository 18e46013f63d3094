// The scratch folder of the fuzz targets.
#include "FuzzSupport.h"

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace trivel::fuzz {

// The lambda runs once per process; mkdtemp replaces the XXXXXX in place, so pattern then holds
// the folder actually made.
const std::string& ScratchFolder() {
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "trivel-fuzz-XXXXXX").string();
        FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
        // Removed at exit; a run that crashes leaves it in the temporary folder.
        static struct Remover {
            std::string path;
            ~Remover() {
                std::error_code ignored;
                std::filesystem::remove_all(path, ignored);
            }
        } remover{pattern};
        return pattern;
    }();
    return folder;
}

std::string WriteScratchFile(const std::string& name, std::string_view bytes) {
    const std::string path = ScratchFolder() + "/" + name;
    // O_TRUNC lets each input reuse a name without keeping a longer earlier file's tail.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    FUZZ_CHECK(fd >= 0);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        // Requiring progress stops a write of zero bytes from looping forever; the loop itself
        // handles short writes.
        FUZZ_CHECK(wrote > 0);
        done += static_cast<std::size_t>(wrote);
    }
    ::close(fd);
    return path;
}

} // namespace trivel::fuzz
