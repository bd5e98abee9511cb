#pragma once

#include <string>

class QWidget;

// When a save of `path` was cut short and left the file's old content in a
// journal, offers it back: restore the old content, or keep the file as it
// is. True when no journal is left (there was none, or the person chose);
// false when the person cancelled or the choice failed (said in a message).
bool offerInterruptedSave(QWidget* parent, const std::string& path);
