/*
 * Passes options on to the ini writer and turns a failed write into a single log line per file;
 * callers get no result back.
 */
#include "framework/SettingsWrite.h"

#include "platform/IniFile.h"

#include <QtGlobal>

#include <set>

void writeSetting(const char* section, const char* key, const std::string& value,
                  const std::string& file) {
    if (writeIniString(section, key, value, file)) {
        return;
    }
    static std::set<std::string> failed;
    // insert() reports true only for a name not yet in the set, which lasts for the whole run.
    if (failed.insert(file).second) {
        qWarning("Pinbox: the settings file %s cannot be written; options changed are not kept",
                 file.c_str());
    }
}

void writeSetting(const char* section, const char* key, int value, const std::string& file) {
    writeSetting(section, key, std::to_string(value), file);
}
