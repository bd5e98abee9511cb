#include "document/CommandIds.h"
#include "window/MainWindow.h"

#include "document/Resource.h"
#include "folders/FolderPane.h"
#include "framework/FindDialog.h"
#include "framework/Prompts.h"
#include "model/TextSearch.h"

#include <QScreen>

#include <algorithm>

void MainWindow::registerFindCommands() {
    handleCommand(
        CommandId::Find, [this] { onFind(); },
        enabledWhen([this] { return m_folders->selectedFolder() != nullptr; }));
}

void MainWindow::onFind() {
    // One dialog at a time; the open one is left as it is.
    if (m_findDialogOpen) {
        return;
    }
    m_findDialogOpen = true;
    m_folders->resetFind();
    // Where the user last moved it, or else beside the window, where the
    // hits it selects stay in sight.
    m_findDialog = FindDialog::create(
        this, m_findText,
        [this](const std::string& text, bool matchCase, bool down) {
            onFindNotification(true, matchCase, down, false, text);
        },
        [this] { onFindNotification(false, false, false, true, std::string()); },
        [this](const QSize& frame) {
            m_findDialogPlaced = m_findDialogMoved.value_or(findDialogPlace(frame));
            return m_findDialogPlaced;
        });
    // No dialog will ever send the closing that would clear the flag.
    if (m_findDialog == nullptr) {
        m_findDialogOpen = false;
    }
}

QPoint MainWindow::findDialogPlace(const QSize& dialog) const {
    const QRect window = frameGeometry();
    const QScreen* screen = this->screen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : window;
    const int top = std::clamp(window.top(), area.top(),
                               std::max(area.top(), area.bottom() + 1 - dialog.height()));
    const int left = std::clamp(window.left(), area.left(),
                                std::max(area.left(), area.right() + 1 - dialog.width()));
    // Right of the window, left of it, below it, above it.
    const QPoint places[] = {
        {window.right() + 1, top},
        {window.left() - dialog.width(), top},
        {left, window.bottom() + 1},
        {left, window.top() - dialog.height()},
    };
    for (const QPoint& place : places) {
        if (area.contains(QRect(place, dialog))) {
            return place;
        }
    }
    // No room anywhere: the screen's corner farthest from the window.
    return {
        window.center().x() < area.center().x() ? area.right() + 1 - dialog.width() : area.left(),
        window.center().y() < area.center().y() ? area.bottom() + 1 - dialog.height() : area.top()};
}

void MainWindow::onFindNotification(bool findNext, bool matchCase, bool down, bool closing,
                                    const std::string& text) {
    if (findNext) {
        m_findText = limitFindText(text);
        const bool found = m_folders->findInFolders(m_findText, matchCase, down);
        if (!found) {
            Prompts::current().beep();
            if (m_findDialog != nullptr) {
                m_findDialog->setStatus(strings::tr(strings::kFindNotFound));
            }
        }
        announceFindResult(found);
    }
    if (closing) {
        // A place the user chose is kept for the rest of the session; one
        // the window system only nudged is not a choice.
        constexpr int kNudge = 4;
        if (m_findDialog != nullptr &&
            (m_findDialog->pos() - m_findDialogPlaced).manhattanLength() > kNudge) {
            m_findDialogMoved = m_findDialog->pos();
        }
        m_findDialogOpen = false;
        m_findDialog = nullptr; // it deletes itself
    }
}
