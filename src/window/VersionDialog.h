#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>

class QLabel;
class QLocale;

// Controls of the version dialog, by the ids its texts and handlers use.
enum : int {
    IDC_VERSION_OK = 1,
    IDC_VERSION_CANCEL = 2,
    IDC_VERSION_SYSTEM = 1000,
    IDC_VERSION_PRODUCT = 1001,
    IDC_VERSION_NUMBER = 1002,
    IDC_VERSION_COPYRIGHT = 1003,
    IDC_VERSION_PROCESSOR = 1004,
    IDC_VERSION_ICON = 1011,
    IDC_VERSION_SYSTEM_LABEL = 1013,
    IDC_VERSION_PROCESSOR_LABEL = 1014,
    IDC_VERSION_LINK = 1021,
};

// The version dialog: product name, version, company and copyright compiled
// in from the build, the running system and processor, and a link. This base
// fills the controls; VersionLinkDialog makes the link and the closing
// buttons work.
class VersionDialog : public QDialog {
public:
    enum class Language { Japanese, English };

    // The controls are made in the language of the moment (see CurrentLanguage).
    VersionDialog();
    ~VersionDialog() override;

    // Copies `text` and its terminating NUL into the link buffer, cut to fit
    // it; returns the bytes copied.
    std::size_t setLinkText(const char* text);
    const char* linkText() const { return m_link.data(); }

    // Fills the dialog and runs it modally over `parent`; 1 once it closed.
    int doModal(QWidget* parent);

    // The control with `id`, or null.
    QWidget* dlgItem(int id) const;
    QString dlgItemText(int id) const;
    Language language() const { return m_language; }

    // "%d.%d-%d.%d" of a four-number version: 2.3.5.1 reads 2.3-5.1.
    static QString formatVersion(const std::array<int, 4>& version);
    // The system's name and release, as uname gives them.
    static QString runningSystemText();
    // The machine's hardware name and the processors online: "x86_64 * 4".
    static QString processorText();

    // Japanese for a Japanese locale, English for any other.
    static Language languageOf(const QLocale& locale);
    // The language new dialogs take: that of the user's locale, or of the
    // one a test put in its place (TestSeams::locale).
    static Language currentLanguage();

    // Opens the link the way the list opens an address.
    static void openLink(const QString& text);

protected:
    // Fills the controls; true when the derived dialog took over.
    virtual bool onInitDialog();
    // A click on control `id`.
    virtual void onControlClicked(int id);
    // Command `id` of a control or key (1 Enter, 2 Escape or the window's
    // close); true when handled.
    virtual bool handleCommand(int id);

    // Enter and Escape reach OnCommand rather than closing the dialog.
    void accept() override;
    void reject() override;

private:
    QLabel* addLabel(int id, const QString& text);

    Language m_language;
    std::array<char, 1024> m_link{};
    std::map<int, QWidget*> m_controls;
};

// The About command's dialog: the link opens on a click, with the hand
// cursor over it, and Enter, Escape and OK close the dialog.
class VersionLinkDialog : public VersionDialog {
protected:
    bool onInitDialog() override;
    void onControlClicked(int id) override;
    bool handleCommand(int id) override;
};
