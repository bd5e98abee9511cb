#pragma once

#include <string>
#include <vector>

// The most recently opened files, newest first, kept in the framework's
// profile between runs.
class RecentFileList {
public:
    RecentFileList(std::string profile, int size);

    void readList();
    void writeList() const;
    // Puts `path` first, dropping an older entry of the same path and the
    // oldest entry when the list is full.
    void add(const std::string& path);
    void remove(int index);

    int size() const { return m_size; }
    // The entry at `index`, empty when there is none.
    const std::string& operator[](int index) const;

private:
    std::string m_profile;
    int m_size;
    std::vector<std::string> m_paths;
};
