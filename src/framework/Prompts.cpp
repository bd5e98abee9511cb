#include "framework/Prompts.h"

#include "framework/TestSeams.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {
Prompts g_dialogs;
} // namespace

Prompts& Prompts::Current() {
    return Seams().prompts != nullptr ? *Seams().prompts : g_dialogs;
}

Prompts::Answer Prompts::AskSaveChanges(QWidget* parent, const QString& documentName) {
    QMessageBox::StandardButton button = QMessageBox::question(
        parent, QApplication::applicationName(), tr("Save changes to %1?").arg(documentName),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (button == QMessageBox::Yes) {
        return Answer::Yes;
    }
    return button == QMessageBox::No ? Answer::No : Answer::Cancel;
}

QString Prompts::AskOpenFileName(QWidget* parent, const QString& filter) {
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
}

QString Prompts::AskSaveFileName(QWidget* parent, const QString& proposed, const QString& filter,
                                 const QString& extension) {
    QFileDialog dialog(parent, QString(), proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(extension.startsWith(u'.') ? extension.mid(1) : extension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
}

void Prompts::ShowError(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QApplication::applicationName(), text);
}

bool Prompts::AskYesNo(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, QApplication::applicationName(), text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QColor> Prompts::AskColor(QWidget* parent, const QColor& initial) {
    QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return chosen;
}

void Prompts::Beep() {
    QApplication::beep();
}
