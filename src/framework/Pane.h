#pragma once

#include "framework/CommandHandlers.h"

class QWidget;

// A pane of the frame: a command target with an initial update, which the
// framework runs once the panes exist and again after every Open.
class Pane : public CommandHandlers {
public:
    virtual void initialUpdate() {}
    // What takes the focus when the pane is moved to (null: the pane's widget).
    virtual QWidget* focusTarget() { return nullptr; }
};
