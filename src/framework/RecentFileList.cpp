/*
 * Keeps the paths in memory, with every slot mirrored by a numbered key in the profile. readList()
 * replaces the list from the profile; add() and remove() change only memory, so a change lasts
 * past the run only after writeList().
 */
#include "framework/RecentFileList.h"

#include "framework/SettingsWrite.h"
#include "platform/IniFile.h"

#include <algorithm>

namespace {
constexpr const char* kSection = "Recent File List";
constexpr std::size_t kPathBuffer = 4096;

// Keys count from 1: index 0 is stored as "File1".
std::string keyOf(int index) {
    return "File" + std::to_string(index + 1);
}
} // namespace

RecentFileList::RecentFileList(std::string profile, int size)
    : m_profile(std::move(profile)), m_size(size) {}

void RecentFileList::readList() {
    m_paths.clear();
    for (int i = 0; i < m_size; ++i) {
        std::string path = readIniString(kSection, keyOf(i), "", kPathBuffer, m_profile);
        // A relative name was stored by an older version; from which folder
        // it was meant is not known, so it would open the wrong file.
        if (path.starts_with('/')) {
            // Skipped entries leave no gap: if File2 is dropped, File3 becomes index 1.
            m_paths.push_back(path);
        }
    }
}

void RecentFileList::writeList() const {
    for (int i = 0; i < m_size; ++i) {
        // Slots past the end of the list yield an empty string, which overwrites what a longer
        // list stored there.
        writeSetting(kSection, keyOf(i).c_str(), (*this)[i], m_profile);
    }
}

void RecentFileList::add(const std::string& path) {
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
    m_paths.insert(m_paths.begin(), path);
    if (static_cast<int>(m_paths.size()) > m_size) {
        m_paths.resize(static_cast<std::size_t>(m_size));
    }
}

void RecentFileList::remove(int index) {
    if (index >= 0 && index < static_cast<int>(m_paths.size())) {
        m_paths.erase(m_paths.begin() + index);
    }
}

const std::string& RecentFileList::operator[](int index) const {
    // Static, because the reference returned must outlive the call.
    static const std::string none;
    return index >= 0 && index < static_cast<int>(m_paths.size())
               ? m_paths[static_cast<std::size_t>(index)]
               : none;
}
