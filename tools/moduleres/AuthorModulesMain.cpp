// Writes the bodies of the built-in module resources that are built from components above
// the engine, into the folder given, as the build embeds them (tools/moduleres/bodies).
//   AuthorModules <folder>
#include "tools/moduleres/BuiltInModuleAuthoring.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    try {
        for (const AuthoredBody& body : AuthorAllModules()) {
            const std::filesystem::path file = std::filesystem::path(argv[1]) / body.file;
            std::filesystem::create_directories(file.parent_path());
            const std::string path = file.string();
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(body.bytes.data()), std::streamsize(body.bytes.size()));
            out.close();
            if (!out) {
                std::fprintf(stderr, "could not write %s\n", path.c_str());
                return 1;
            }
            std::printf("%s: %zu bytes\n", path.c_str(), body.bytes.size());
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
