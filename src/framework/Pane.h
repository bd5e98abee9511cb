#pragma once

#include "framework/CommandTarget.h"

// A pane of the frame: a command target with an initial update, which the
// framework runs once the panes exist and again after every Open.
class Pane : public CommandTarget {
public:
    virtual void initialUpdate() {}
};
