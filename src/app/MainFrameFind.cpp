#include "app/MainFrame.h"

// Find's commands are made with the find dialog.
void CMainFrame::RegisterFindCommands() {}
