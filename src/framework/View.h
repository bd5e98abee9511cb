#pragma once

#include "framework/CmdTarget.h"

// A pane of the frame: a command target with an initial update, which the
// framework runs once the panes exist and again after every Open.
class CView : public CCmdTarget {
public:
    virtual void OnInitialUpdate() {}
};
