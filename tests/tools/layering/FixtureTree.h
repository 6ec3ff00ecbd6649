/*
 * Makes a folder in the constructor, lets a test fill it through Write and pass it on through
 * Root, and deletes it in the destructor; copying is off so that two objects never own one folder.
 */
#pragma once
// A small source tree of a test's own, in a fresh temporary folder, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

class FixtureTree {
public:
    FixtureTree()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fixture-tree-XXXXXX").string();
        // mkdtemp fills in the six X's in place, so afterwards pattern holds the real name.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder");
        m_root = pattern;
    }
    ~FixtureTree() { std::filesystem::remove_all(m_root); }
    FixtureTree(const FixtureTree&) = delete;
    FixtureTree& operator=(const FixtureTree&) = delete;

    void Write(const std::string& path, const std::string& text) const
    {
        // An ofstream doesn't create missing folders, so the parents come first.
        std::filesystem::create_directories((m_root / path).parent_path());
        std::ofstream(m_root / path) << text;
    }
    const std::filesystem::path& Root() const { return m_root; }

private:
    std::filesystem::path m_root;
};
