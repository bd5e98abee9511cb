/*
 * Shows the application's modal questions and messages, each call blocking until the person
 * answers. Callers reach the methods through current(), which can hand out a replacement set in
 * the test seams instead of the real dialogs. Plain messages and fixed answers share
 * runMessageBox(), while askChoice() builds its own box because its buttons carry the caller's
 * texts. A cancelled dialog comes back as an empty name, -1, no colour or Answer::Cancel,
 * depending on the method.
 */
#include "framework/Prompts.h"

#include "framework/TestSeams.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {
Prompts g_dialogs;

// Runs a message box whose icon and row of buttons assistive technology can
// name; the button chosen.
QMessageBox::StandardButton runMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                          const QString& text, QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, QApplication::applicationName(), text, buttons, parent);
    box.setDefaultButton(defaultButton);
    for (QLabel* label : box.findChildren<QLabel*>()) {
        // The icon is the label with a picture and no text; this test keeps the message's own
        // label from being renamed.
        if (!label->pixmap().isNull() && label->text().isEmpty()) {
            label->setAccessibleName(icon == QMessageBox::Question      ? Prompts::tr("Question")
                                     : icon == QMessageBox::Information ? Prompts::tr("Information")
                                                                        : Prompts::tr("Warning"));
        }
    }
    if (auto* row = box.findChild<QDialogButtonBox*>()) {
        // A screen reader would otherwise meet the group of buttons without a name.
        row->setAccessibleName(Prompts::tr("Answers"));
    }
    box.exec();
    return box.standardButton(box.clickedButton());
}
} // namespace

Prompts& Prompts::current() {
    // The seam is looked up at every call, so a replacement takes effect from the next prompt on.
    return seams().prompts != nullptr ? *seams().prompts : g_dialogs;
}

Prompts::Answer Prompts::askSaveChanges(QWidget* parent, const QString& documentName) {
    QMessageBox::StandardButton button =
        runMessageBox(parent, QMessageBox::Question, tr("Save changes to %1?").arg(documentName),
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (button == QMessageBox::Yes) {
        return Answer::Yes;
    }
    // Whatever is neither Yes nor No counts as Cancel, including a box closed without a choice.
    return button == QMessageBox::No ? Answer::No : Answer::Cancel;
}

QString Prompts::askOpenFileName(QWidget* parent, const QString& filter) {
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
}

QString Prompts::askSaveFileName(QWidget* parent, const QString& proposed, const QString& filter,
                                 const QString& extension) {
    QFileDialog dialog(parent, QString(), proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The suffix is passed without its dot and is added to a name typed without one: with ".txt",
    // "notes" becomes "notes.txt".
    dialog.setDefaultSuffix(extension.startsWith(u'.') ? extension.mid(1) : extension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
}

void Prompts::showError(QWidget* parent, const QString& text) {
    runMessageBox(parent, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

void Prompts::showMessage(QWidget* parent, const QString& text) {
    runMessageBox(parent, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

int Prompts::askItem(QWidget* parent, const QString& text, const QStringList& choices) {
    bool ok = false;
    // The list is not editable, so the text returned is one of the choices, and the first is
    // selected at the start.
    const QString chosen = QInputDialog::getItem(parent, QCoreApplication::applicationName(), text,
                                                 choices, 0, false, &ok);
    // The index is found again by text: if two choices read the same, the first one's index is
    // returned.
    return ok ? static_cast<int>(choices.indexOf(chosen)) : -1;
}

bool Prompts::askYesNo(QWidget* parent, const QString& text) {
    // No is the default button, so pressing Enter at once does not agree to anything.
    return runMessageBox(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::No) == QMessageBox::Yes;
}

int Prompts::askChoice(QWidget* parent, const QString& text, const QStringList& choices) {
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text,
                    QMessageBox::Cancel, parent);
    // Kept in the order of `choices`, so that a button's position here is the index of its choice.
    QList<QAbstractButton*> buttons;
    for (const QString& choice : choices) {
        buttons.append(box.addButton(choice, QMessageBox::AcceptRole));
    }
    if (!buttons.isEmpty()) {
        // The first choice is the default, so callers decide by their order what Enter does.
        box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    }
    if (auto* row = box.findChild<QDialogButtonBox*>()) {
        row->setAccessibleName(Prompts::tr("Answers"));
    }
    box.exec();
    // The Cancel button is not in the list, so it gives -1. The search compares buttons, not
    // texts, so equal texts still give different indexes.
    return static_cast<int>(buttons.indexOf(box.clickedButton()));
}

std::optional<QColor> Prompts::askColor(QWidget* parent, const QColor& initial) {
    QColor chosen = QColorDialog::getColor(initial, parent);
    // The colour dialog reports a cancel as an invalid colour.
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return chosen;
}

void Prompts::beep() {
    QApplication::beep();
}
