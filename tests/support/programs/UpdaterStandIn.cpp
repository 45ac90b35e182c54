// Stands in for the updater that the version check starts: it leaves "updater.ran" beside
// itself, so a test sees that the program was started, and from which folder, on every system.
// Its arguments, one a line, go to "updater.args" first, so they are whole once "updater.ran" is there.
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    const std::filesystem::path folder = std::filesystem::path(argv[0]).parent_path();
    {
        std::ofstream arguments(folder / "updater.args", std::ios::binary);
        for (int i = 1; i < argc; ++i) arguments << argv[i] << '\n';
    }
    std::ofstream(folder / "updater.ran") << "ran\n";
    return 0;
}
