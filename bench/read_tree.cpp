// The reference for yarnloom-check on a folder: finds the same files (".txt" at any depth) and
// reads every byte of each, doing nothing with them.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: read_tree FOLDER\n";
        return 2;
    }
    std::vector<char> buffer(1 << 16);
    std::size_t total = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1])) {
        if (entry.is_directory() || entry.path().extension() != ".txt") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) ||
               in.gcount() > 0) {
            total += static_cast<std::size_t>(in.gcount());
        }
    }
    std::cout << total << " bytes\n";
    return 0;
}
