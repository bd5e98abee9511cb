/*
 * Looks for the journal of an unfinished save, asks what to do with it, and restores or discards
 * it as answered.
 */
#include "framework/InterruptedSaveOffer.h"

#include "framework/ErrorText.h"
#include "framework/Prompts.h"
#include "framework/SafetyTexts.h"
#include "platform/SaveJournal.h"

bool offerInterruptedSave(QWidget* parent, const std::string& path) {
    const std::optional<pinbox::InterruptedSave> cut = pinbox::findInterruptedSave(path);
    if (!cut) {
        return true;
    }
    const int choice = Prompts::current().askChoice(
        parent,
        safety::tr(safety::kInterrupted)
            .arg(QString::fromStdString(path), QString::fromStdString(cut->journal)),
        {safety::tr(safety::kRestoreOld), safety::tr(safety::kKeepAsItIs)});
    // Cancelled: neither call below runs, so nothing is restored or discarded.
    if (choice < 0) {
        return false;
    }
    // Choice 0 is the first text passed above, so the order of the two texts decides which call
    // runs.
    const pinbox::IoResult done =
        choice == 0 ? pinbox::restoreInterruptedSave(path) : pinbox::discardInterruptedSave(path);
    if (!done) {
        Prompts::current().showError(parent, fileErrorText(path, done));
        return false;
    }
    return true;
}
