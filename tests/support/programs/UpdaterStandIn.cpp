// Stands in for the updater that the version check starts: it leaves "updater.ran" beside
// itself, so a test sees that the program was started, and from which folder, on every system.
#include <filesystem>
#include <fstream>

int main(int, char** argv) {
    std::ofstream(std::filesystem::path(argv[0]).parent_path() / "updater.ran") << "ran\n";
    return 0;
}
