/*
 * The folder's name joins a clock reading and a counter, and its life follows the object's. The
 * working directory belongs to the whole process, so objects that overlap must end in reverse
 * order.
 */
#include "temp_folder.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>

TempWorkingFolder::TempWorkingFolder() {
    namespace fs = std::filesystem;
    // Keeps names apart when two folders are made within one clock tick.
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::ostringstream name;
    name << "plenoro-test-" << stamp << "-" << counter++;
    path_ = fs::temp_directory_path() / name.str();
    fs::create_directories(path_);
    previous_ = fs::current_path();
    fs::current_path(path_);
}

TempWorkingFolder::~TempWorkingFolder() {
    namespace fs = std::filesystem;
    // Passed so that failures are reported here, not thrown: an exception leaving a destructor
    // ends the program.
    std::error_code ignored;
    // Leave first: Windows does not remove a process's current directory.
    fs::current_path(previous_, ignored);
    // Read-only files made by a test must not keep the folder alive.
    for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}
