#include "window/VersionDialog.h"

#include "framework/Language.h"
#include "framework/Shell.h"
#include "framework/TestSeams.h"
#include "window/LinkLabel.h"

#include "res/Images.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <sys/utsname.h>
#include <unistd.h>
#include <utility>

namespace {

// The version the build compiled in, as a version resource would hold it.
constexpr const char* kProductName = PINBOX_PRODUCT_NAME;
// Four parts in the order formatVersion() prints them.
constexpr std::array<int, 4> kProductVersion = {PINBOX_VERSION_MAJOR, PINBOX_VERSION_MINOR,
                                                PINBOX_VERSION_PATCH, PINBOX_VERSION_TWEAK};
constexpr const char* kCompanyName = PINBOX_COMPANY;
constexpr const char* kLegalCopyright = PINBOX_COPYRIGHT;

constexpr int kIconSize = 32;
const QColor kLinkColour(0, 0, 255);

// The texts of the dialog in one language. The system row names the running
// system rather than Windows.
struct DialogTexts {
    const char* title;
    const char* product;
    const char* version;
    const char* copyright;
    const char* systemLabel;
    const char* processorLabel;
    const char* linkDescription;
    // The id the only button is filed under and sends. It differs by language, so dlgItem() finds
    // the button only under the id of the language in use.
    int buttonId;
    QSize templateUnits; // the size in dialog units
};

const DialogTexts kJapanese = {
    .title = "ﾊﾞｰｼﾞｮﾝ情報",
    .product = "製品名",
    .version = "バージョン",
    .copyright = "著作権表示",
    .systemLabel = "ＯＳのバージョン",
    .processorLabel = "プロセッサ",
    .linkDescription = "ﾌﾞﾗｳｻﾞで開きます",
    .buttonId = IDC_VERSION_OK,
    .templateUnits = QSize(235, 75),
};
const DialogTexts kEnglish = {
    .title = "Version Information",
    .product = "Productname",
    .version = "Version",
    .copyright = "Copyright",
    .systemLabel = "OS Version",
    .processorLabel = "CPU",
    .linkDescription = "Opens in the browser",
    .buttonId = IDC_VERSION_CANCEL,
    .templateUnits = QSize(239, 75),
};

// Dialog units to pixels for `font`, as a dialog template measures them.
QSize dialogUnitsToPixels(const QFont& font, QSize units) {
    QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // 52 letters divided by 26 is twice the average width; adding 1 before halving rounds it to
    // the nearest pixel. With 364 pixels of letters and a height of 16, baseX is (14 + 1) / 2 = 7,
    // and 239 x 75 units become 239 * 7 / 4 = 418 by 75 * 16 / 8 = 150 pixels.
    const int baseX = (letters / 26 + 1) / 2;
    const int baseY = metrics.height();
    return {units.width() * baseX / 4, units.height() * baseY / 8};
}

utsname systemName() {
    utsname name{};
    if (::uname(&name) != 0) {
        // Emptied again after a failure, so that callers can test a field's first character for
        // '\0'.
        name = utsname{};
    }
    return name;
}

} // namespace

// The language is settled once here; onInitDialog() reads m_language again for the size, so the
// texts and the size come from the same set.
VersionDialog::VersionDialog() : m_language(currentLanguage()) {
    const DialogTexts& texts = m_language == Language::Japanese ? kJapanese : kEnglish;
    setWindowTitle(QString::fromUtf8(texts.title));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto* grid = new QGridLayout(this);
    QLabel* icon = addLabel(IDC_VERSION_ICON, QString());
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    icon->setAccessibleName(QString::fromUtf8(kProductName));
    grid->addWidget(icon, 0, 0, 3, 1);
    grid->addWidget(addLabel(IDC_VERSION_PRODUCT, QString::fromUtf8(texts.product)), 0, 1, 1, 2);
    grid->addWidget(addLabel(IDC_VERSION_NUMBER, QString::fromUtf8(texts.version)), 1, 1, 1, 2);
    grid->addWidget(addLabel(IDC_VERSION_COPYRIGHT, QString::fromUtf8(texts.copyright)), 2, 1, 1,
                    2);
    grid->addWidget(addLabel(IDC_VERSION_SYSTEM_LABEL, QString::fromUtf8(texts.systemLabel)), 3, 0);
    // onInitDialog() replaces this text and the processor's below before the dialog shows.
    grid->addWidget(addLabel(IDC_VERSION_SYSTEM, QStringLiteral("4.0 (Windows 95)")), 3, 1, 1, 2);
    grid->addWidget(addLabel(IDC_VERSION_PROCESSOR_LABEL, QString::fromUtf8(texts.processorLabel)),
                    4, 0);
    grid->addWidget(addLabel(IDC_VERSION_PROCESSOR, QStringLiteral("PENTIUM * 1")), 4, 1, 1, 2);

    auto* link = new LinkLabel(QStringLiteral("http://"), this);
    link->setAccessibleDescription(QString::fromUtf8(texts.linkDescription));
    connect(link, &LinkLabel::activated, this, [this] { handleCommand(IDC_VERSION_LINK); });
    m_controls[IDC_VERSION_LINK] = link;
    grid->addWidget(link, 5, 0, 1, 2);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setDefault(true);
    const int buttonId = texts.buttonId;
    connect(ok, &QPushButton::clicked, this, [this, buttonId] { handleCommand(buttonId); });
    m_controls[buttonId] = ok;
    grid->addWidget(ok, 5, 2);
    // The dialog opens on the button, so that Enter closes it; Tab reaches the link.
    setTabOrder(ok, link);
    ok->setFocus();
    grid->setColumnStretch(1, 1);
}

VersionDialog::~VersionDialog() = default;

QLabel* VersionDialog::addLabel(int id, const QString& text) {
    auto* label = new QLabel(text, this);
    // Plain text keeps a "<" or "&" in a filled-in value from being read as markup.
    label->setTextFormat(Qt::PlainText);
    m_controls[id] = label;
    return label;
}

// Copies `text` into the fixed buffer m_link, cut to leave room for the final zero, and returns
// the bytes used including that zero: 4 for "abc" when it fits, 1 for null or an empty text.
std::size_t VersionDialog::setLinkText(const char* text) {
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    std::size_t copied = std::min(length, m_link.size() - 1);
    // A cut keeps whole UTF-8 characters.
    while (copied < length && copied > 0 &&
           (static_cast<unsigned char>(text[copied]) & 0xC0) == 0x80) {
        // text[copied] is the first byte left out. While it is a continuation byte (10xxxxxx), its
        // character began earlier and must go as a whole: with room for two bytes of a single
        // three-byte character, `copied` steps from 2 to 0.
        --copied;
    }
    // A null `text` has length 0 and must not reach memcpy.
    if (copied > 0) {
        std::memcpy(m_link.data(), text, copied);
    }
    m_link[copied] = '\0';
    return copied + 1;
}

int VersionDialog::doModal(QWidget* parent) {
    // Passing the flags on is needed: setParent() with the parent alone resets them, and the
    // dialog would no longer be a window of its own.
    setParent(parent, windowFlags());
    onInitDialog();
    exec();
    // The same result however the dialog was closed; what exec() returns is not used.
    return 1;
}

// The widget stays owned by the dialog; null for an id that was not filed.
QWidget* VersionDialog::dlgItem(int id) const {
    auto found = m_controls.find(id);
    return found != m_controls.end() ? found->second : nullptr;
}

// Empty for an unknown id too, as qobject_cast passes null through.
QString VersionDialog::dlgItemText(int id) const {
    if (auto* label = qobject_cast<QLabel*>(dlgItem(id))) {
        return label->text();
    }
    if (auto* button = qobject_cast<QPushButton*>(dlgItem(id))) {
        return button->text();
    }
    return {};
}

// The casts here are unchecked and rely on the constructor having filed each of these ids as a
// label.
bool VersionDialog::onInitDialog() {
    auto* icon = static_cast<QLabel*>(dlgItem(IDC_VERSION_ICON));
    icon->setPixmap(appIcon().pixmap(kIconSize, kIconSize));
    static_cast<QLabel*>(dlgItem(IDC_VERSION_PRODUCT))->setText(QString::fromUtf8(kProductName));
    static_cast<QLabel*>(dlgItem(IDC_VERSION_NUMBER))->setText(formatVersion(kProductVersion));
    static_cast<QLabel*>(dlgItem(IDC_VERSION_COPYRIGHT))
        ->setText(QStringLiteral("%1, %2").arg(QString::fromUtf8(kCompanyName),
                                               QString::fromUtf8(kLegalCopyright)));
    static_cast<QLabel*>(dlgItem(IDC_VERSION_SYSTEM))->setText(runningSystemText());
    static_cast<QLabel*>(dlgItem(IDC_VERSION_PROCESSOR))->setText(processorText());

    auto* link = static_cast<QLabel*>(dlgItem(IDC_VERSION_LINK));
    link->setText(QString::fromUtf8(m_link.data()));
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, kLinkColour);
    link->setPalette(palette);
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);

    // No smaller than the template, grown to fit what was filled in.
    const DialogTexts& texts = m_language == Language::Japanese ? kJapanese : kEnglish;
    // Measured only now, after the texts and the underlined font are set. expandedTo() takes the
    // larger value per direction: a hint of 300 x 180 and a template of 418 x 150 give 418 x 180.
    adjustSize();
    setFixedSize(sizeHint().expandedTo(dialogUnitsToPixels(this->font(), texts.templateUnits)));
    return false;
}

// Does nothing here; a derived dialog overrides it to act on a control.
void VersionDialog::onControlClicked(int) {}

bool VersionDialog::handleCommand(int id) {
    onControlClicked(id);
    return false;
}

// Does not call QDialog::accept(), so the dialog stays open unless handleCommand() closes it.
void VersionDialog::accept() {
    handleCommand(IDC_VERSION_OK);
}

// Escape and the window's close button arrive here, and they too close the dialog only through
// handleCommand().
void VersionDialog::reject() {
    handleCommand(IDC_VERSION_CANCEL);
}

QString VersionDialog::formatVersion(const std::array<int, 4>& version) {
    // {1, 2, 3, 4} gives "1.2-3.4".
    return QString::asprintf("%d.%d-%d.%d", version[0], version[1], version[2], version[3]);
}

QString VersionDialog::runningSystemText() {
    const utsname name = systemName();
    if (name.sysname[0] == '\0') {
        return QStringLiteral("?????");
    }
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(name.sysname),
                                       QString::fromUtf8(name.release));
}

QString VersionDialog::processorText() {
    const utsname name = systemName();
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    const QString machine =
        name.machine[0] != '\0' ? QString::fromUtf8(name.machine) : QStringLiteral("?????");
    // sysconf() returns -1 when it cannot tell, which counts as one processor. Eight on x86_64
    // give "x86_64 * 8".
    return QStringLiteral("%1 * %2").arg(machine).arg(std::max(online, 1L));
}

VersionDialog::Language VersionDialog::languageOf(const QLocale& locale) {
    return locale.language() == QLocale::Japanese ? Language::Japanese : Language::English;
}

VersionDialog::Language VersionDialog::currentLanguage() {
    // A locale set through the test seams goes before the application's own language.
    if (seams().locale) {
        return languageOf(*seams().locale);
    }
    return language::current() == QLatin1String(language::kJapanese) ? Language::Japanese
                                                                     : Language::English;
}

void VersionDialog::openLink(const QString& text) {
    openWithShell(text.toStdString());
}

bool VersionLinkDialog::onInitDialog() {
    VersionDialog::onInitDialog();
    QWidget* link = dlgItem(IDC_VERSION_LINK);
    link->setCursor(Qt::PointingHandCursor);
    // Reachable by Tab as well as by click, which the tab order set in the constructor needs.
    link->setFocusPolicy(Qt::StrongFocus);
    return true;
}

void VersionLinkDialog::onControlClicked(int id) {
    if (id == IDC_VERSION_LINK) {
        openLink(dlgItemText(IDC_VERSION_LINK));
    }
}

bool VersionLinkDialog::handleCommand(int id) {
    // Runs onControlClicked() first, so a link command has opened its text by the time the id is
    // checked below.
    VersionDialog::handleCommand(id);
    // Both ids close, since the button sends one or the other by language, and accept() and
    // reject() send one each. The link's id returns false and leaves the dialog open.
    if (id == IDC_VERSION_OK || id == IDC_VERSION_CANCEL) {
        done(0);
        return true;
    }
    return false;
}
