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
QSize DialogUnitsToPixels(const QFont& font, QSize units) {
    QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const int baseX = (letters / 26 + 1) / 2;
    const int baseY = metrics.height();
    return {units.width() * baseX / 4, units.height() * baseY / 8};
}

utsname SystemName() {
    utsname name{};
    if (::uname(&name) != 0) {
        name = utsname{};
    }
    return name;
}

} // namespace

VersionDialog::VersionDialog() : m_language(CurrentLanguage()) {
    const DialogTexts& texts = m_language == Language::Japanese ? kJapanese : kEnglish;
    setWindowTitle(QString::fromUtf8(texts.title));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto* grid = new QGridLayout(this);
    QLabel* icon = AddLabel(IDC_VERSION_ICON, QString());
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    icon->setAccessibleName(QString::fromUtf8(kProductName));
    grid->addWidget(icon, 0, 0, 3, 1);
    grid->addWidget(AddLabel(IDC_VERSION_PRODUCT, QString::fromUtf8(texts.product)), 0, 1, 1, 2);
    grid->addWidget(AddLabel(IDC_VERSION_NUMBER, QString::fromUtf8(texts.version)), 1, 1, 1, 2);
    grid->addWidget(AddLabel(IDC_VERSION_COPYRIGHT, QString::fromUtf8(texts.copyright)), 2, 1, 1,
                    2);
    grid->addWidget(AddLabel(IDC_VERSION_SYSTEM_LABEL, QString::fromUtf8(texts.systemLabel)), 3, 0);
    grid->addWidget(AddLabel(IDC_VERSION_SYSTEM, QStringLiteral("4.0 (Windows 95)")), 3, 1, 1, 2);
    grid->addWidget(AddLabel(IDC_VERSION_PROCESSOR_LABEL, QString::fromUtf8(texts.processorLabel)),
                    4, 0);
    grid->addWidget(AddLabel(IDC_VERSION_PROCESSOR, QStringLiteral("PENTIUM * 1")), 4, 1, 1, 2);

    auto* link = new LinkLabel(QStringLiteral("http://"), this);
    link->setAccessibleDescription(QString::fromUtf8(texts.linkDescription));
    connect(link, &LinkLabel::activated, this, [this] { OnCommand(IDC_VERSION_LINK); });
    m_controls[IDC_VERSION_LINK] = link;
    grid->addWidget(link, 5, 0, 1, 2);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setDefault(true);
    const int buttonId = texts.buttonId;
    connect(ok, &QPushButton::clicked, this, [this, buttonId] { OnCommand(buttonId); });
    m_controls[buttonId] = ok;
    grid->addWidget(ok, 5, 2);
    // The dialog opens on the button, so that Enter closes it; Tab reaches the link.
    setTabOrder(ok, link);
    ok->setFocus();
    grid->setColumnStretch(1, 1);
}

VersionDialog::~VersionDialog() = default;

QLabel* VersionDialog::AddLabel(int id, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    m_controls[id] = label;
    return label;
}

std::size_t VersionDialog::SetLinkText(const char* text) {
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    std::size_t copied = std::min(length, m_link.size() - 1);
    // A cut keeps whole UTF-8 characters.
    while (copied < length && copied > 0 &&
           (static_cast<unsigned char>(text[copied]) & 0xC0) == 0x80) {
        --copied;
    }
    if (copied > 0) {
        std::memcpy(m_link.data(), text, copied);
    }
    m_link[copied] = '\0';
    return copied + 1;
}

int VersionDialog::DoModal(QWidget* parent) {
    setParent(parent, windowFlags());
    OnInitDialog();
    exec();
    return 1;
}

QWidget* VersionDialog::GetDlgItem(int id) const {
    auto found = m_controls.find(id);
    return found != m_controls.end() ? found->second : nullptr;
}

QString VersionDialog::GetDlgItemText(int id) const {
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(id))) {
        return label->text();
    }
    if (auto* button = qobject_cast<QPushButton*>(GetDlgItem(id))) {
        return button->text();
    }
    return {};
}

bool VersionDialog::OnInitDialog() {
    auto* icon = static_cast<QLabel*>(GetDlgItem(IDC_VERSION_ICON));
    icon->setPixmap(AppIcon().pixmap(kIconSize, kIconSize));
    static_cast<QLabel*>(GetDlgItem(IDC_VERSION_PRODUCT))->setText(QString::fromUtf8(kProductName));
    static_cast<QLabel*>(GetDlgItem(IDC_VERSION_NUMBER))->setText(FormatVersion(kProductVersion));
    static_cast<QLabel*>(GetDlgItem(IDC_VERSION_COPYRIGHT))
        ->setText(QStringLiteral("%1, %2").arg(QString::fromUtf8(kCompanyName),
                                               QString::fromUtf8(kLegalCopyright)));
    static_cast<QLabel*>(GetDlgItem(IDC_VERSION_SYSTEM))->setText(RunningSystemText());
    static_cast<QLabel*>(GetDlgItem(IDC_VERSION_PROCESSOR))->setText(ProcessorText());

    auto* link = static_cast<QLabel*>(GetDlgItem(IDC_VERSION_LINK));
    link->setText(QString::fromUtf8(m_link.data()));
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, kLinkColour);
    link->setPalette(palette);
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);

    // No smaller than the template, grown to fit what was filled in.
    const DialogTexts& texts = m_language == Language::Japanese ? kJapanese : kEnglish;
    adjustSize();
    setFixedSize(sizeHint().expandedTo(DialogUnitsToPixels(this->font(), texts.templateUnits)));
    return false;
}

void VersionDialog::OnControlClicked(int) {}

bool VersionDialog::OnCommand(int id) {
    OnControlClicked(id);
    return false;
}

void VersionDialog::accept() {
    OnCommand(IDC_VERSION_OK);
}

void VersionDialog::reject() {
    OnCommand(IDC_VERSION_CANCEL);
}

QString VersionDialog::FormatVersion(const std::array<int, 4>& version) {
    return QString::asprintf("%d.%d-%d.%d", version[0], version[1], version[2], version[3]);
}

QString VersionDialog::RunningSystemText() {
    const utsname name = SystemName();
    if (name.sysname[0] == '\0') {
        return QStringLiteral("?????");
    }
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(name.sysname),
                                       QString::fromUtf8(name.release));
}

QString VersionDialog::ProcessorText() {
    const utsname name = SystemName();
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    const QString machine =
        name.machine[0] != '\0' ? QString::fromUtf8(name.machine) : QStringLiteral("?????");
    return QStringLiteral("%1 * %2").arg(machine).arg(std::max(online, 1L));
}

VersionDialog::Language VersionDialog::LanguageOf(const QLocale& locale) {
    return locale.language() == QLocale::Japanese ? Language::Japanese : Language::English;
}

VersionDialog::Language VersionDialog::CurrentLanguage() {
    if (Seams().locale) {
        return LanguageOf(*Seams().locale);
    }
    return language::Current() == QLatin1String(language::kJapanese) ? Language::Japanese
                                                                     : Language::English;
}

void VersionDialog::OpenLink(const QString& text) {
    OpenWithShell(text.toStdString());
}

bool VersionLinkDialog::OnInitDialog() {
    VersionDialog::OnInitDialog();
    QWidget* link = GetDlgItem(IDC_VERSION_LINK);
    link->setCursor(Qt::PointingHandCursor);
    link->setFocusPolicy(Qt::StrongFocus);
    return true;
}

void VersionLinkDialog::OnControlClicked(int id) {
    if (id == IDC_VERSION_LINK) {
        OpenLink(GetDlgItemText(IDC_VERSION_LINK));
    }
}

bool VersionLinkDialog::OnCommand(int id) {
    VersionDialog::OnCommand(id);
    if (id == IDC_VERSION_OK || id == IDC_VERSION_CANCEL) {
        done(0);
        return true;
    }
    return false;
}
