/*
 * Keeps the install wizard's state apart from any window: the page reached, the language chosen
 * from the ini's Languages section, the captions and messages of that language, the ticked
 * features and the folders. Texts start as the built-in English ones, and applyLanguage overlays
 * each one with the ini's value in the chosen section. next(), back() and cancel() move through
 * the Page values in enum order. next() tells the caller when to run the installation, whose
 * result comes back through installationEnded. Free functions map system locales to the ini's
 * language keys and numbers.
 */
#include "setup/wizard_state.h"

#include "setup/wizard_texts.h"

#include <QDir>
#include <QFileInfo>

namespace mendora::setup {

namespace {

// A language and territory matched against the system locale, the number its ini key is made from,
// and its language code.
struct KnownLanguage
{
    QLocale::Language language;
    QLocale::Territory territory; // AnyTerritory: every territory of the language
    int lcid;
    const char* code;
};

// Order matters: LocaleIdOf takes the first matching row, so the United Kingdom row must come
// before English of any territory, and LanguageCodeOf takes the first row with the key, so 0x0409
// gives en.
const KnownLanguage kLanguages[] = {
    {QLocale::English, QLocale::UnitedStates, 0x0409, "en"},
    {QLocale::English, QLocale::UnitedKingdom, 0x0809, "en_GB"},
    {QLocale::English, QLocale::AnyTerritory, 0x0409, "en"},
    {QLocale::Ukrainian, QLocale::AnyTerritory, 0x0422, "uk"},
    {QLocale::Russian, QLocale::AnyTerritory, 0x0419, "ru"},
    {QLocale::Belarusian, QLocale::AnyTerritory, 0x0423, "be"},
    {QLocale::Polish, QLocale::AnyTerritory, 0x0415, "pl"},
    {QLocale::German, QLocale::AnyTerritory, 0x0407, "de"},
    {QLocale::French, QLocale::AnyTerritory, 0x040C, "fr"},
};

// 1058 becomes 0x0422 and 1036 becomes 0x040C; toUpper also raises the x, which the replace turns
// back.
QString keyOf(int lcid)
{
    return QStringLiteral("0x%1")
        .arg(lcid, 4, 16, QLatin1Char('0'))
        .toUpper()
        .replace(QStringLiteral("0X"), QStringLiteral("0x"));
}

} // namespace

QString LocaleIdOf(const QLocale& locale)
{
    for (const KnownLanguage& known : kLanguages)
        if (known.language == locale.language() &&
            (known.territory == QLocale::AnyTerritory || known.territory == locale.territory()))
            return keyOf(known.lcid);
    return {};
}

QString LanguageCodeOf(const QString& localeId)
{
    for (const KnownLanguage& known : kLanguages)
        if (keyOf(known.lcid) == localeId)
            return QString::fromLatin1(known.code);
    return {};
}

// Only the length and the last four hexadecimal digits are checked, not the prefix, so ab0422 also
// gives 1058.
int LcidOf(const QString& localeId)
{
    if (localeId.size() != 6)
        return 0;
    bool ok = false;
    const int value = localeId.right(4).toInt(&ok, 16);
    return ok ? value : 0;
}

// The built-in texts are set first so applyLanguage has them as fallbacks; when the system's key
// is not among the ini's languages, the first language is applied.
WizardState::WizardState(IniFile ini, const QString& systemLocaleId,
                         std::function<FoundServer()> detect, FolderProposal proposal)
    : m_ini(std::move(ini)), m_detect(std::move(detect)), m_proposal(std::move(proposal)),
      m_messages(BuiltInMessages())
{
    m_keys = m_ini.keys(QStringLiteral("Languages"));
    for (int id : CaptionIds())
        m_captions[id] = BuiltInCaption(id);
    m_back = BuiltInCaption(text_id::BackButton);
    m_cancel = BuiltInCaption(text_id::CancelButton);
    m_change = m_messages[message::Change];
    // Compared exactly: 0x422 or 0X0422 never match the system's 0x0422.
    const int start = m_keys.indexOf(systemLocaleId);
    m_selected = start < 0 ? 0 : start;
    applyLanguage(m_selected);
    m_programFolder = m_proposal.program;
    m_serverFolder = m_proposal.server;
}

// Each name is the key's value in Languages, with the key itself as the fallback.
QStringList WizardState::languageNames() const
{
    if (m_keys.isEmpty())
        return {QStringLiteral("English (United States)")};
    QStringList names;
    for (const QString& key : m_keys)
        names << m_ini.value(QStringLiteral("Languages"), key, key);
    return names;
}

// Without any languages, index 0 is still accepted, matching the single English name; indexes out
// of range are ignored.
void WizardState::selectLanguage(int index)
{
    if (index >= 0 && index < std::max<qsizetype>(1, m_keys.size()))
        m_selected = index;
}

// With no languages only the key 0x0409 is set and the built-in texts stay. Messages are read at
// FirstMessage plus their index. Each fallback is the text applied before, so moving from one
// language to another keeps the first one's text for an ID the second lacks.
void WizardState::applyLanguage(int index)
{
    selectLanguage(index);
    if (m_keys.isEmpty()) {
        m_localeId = QStringLiteral("0x0409");
        return;
    }
    const QString section = m_keys.value(m_selected);
    m_localeId = section;
    for (auto& [id, text] : m_captions)
        text = LookUpText(m_ini, section, id, text);
    for (int entry = 0; entry < m_messages.size(); ++entry)
        m_messages[entry] =
            LookUpText(m_ini, section, text_id::FirstMessage + entry, m_messages[entry]);
    m_back = LookUpText(m_ini, section, text_id::BackButton, m_back);
    m_cancel = LookUpText(m_ini, section, text_id::CancelButton, m_cancel);
    // The Change caption falls back to the Change message, so an ini can give it under either ID.
    m_change = LookUpText(m_ini, section, text_id::ChangeButtons, m_messages[message::Change]);
}

// Back, Cancel and Change live outside the caption table; an ID found nowhere gives empty.
QString WizardState::caption(int id) const
{
    if (id == text_id::BackButton)
        return m_back;
    if (id == text_id::CancelButton)
        return m_cancel;
    if (id == text_id::ChangeButtons)
        return m_change;
    const auto found = m_captions.find(id);
    return found == m_captions.end() ? QString() : found->second;
}

QString WizardState::nextCaption() const
{
    // Finish shows on the Completed and Interrupted pages.
    return m_messages[m_page >= CompletedPage ? message::Finish : message::Next];
}

bool WizardState::backVisible() const
{
    // Back never shows on the language page, nor from Installing on.
    return m_page >= WelcomePage && m_page <= ReadyPage;
}

bool WizardState::nextVisible() const
{
    return m_page != InstallingPage;
}

bool WizardState::cancelVisible() const
{
    return m_page <= InstallingPage;
}

// cleanPath already drops trailing separators except for the root; the loop also keeps a lone "/".
QString WizardState::chosenFolder(const QString& path)
{
    QString folder = QDir::cleanPath(path);
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

// The server row shows only when the server is ticked, none was found and it does not come from
// packages. Rows stack: with the program row shown, the server row takes slot 1, otherwise slot 0.
DestinationRows WizardState::destinationRows() const
{
    DestinationRows rows;
    rows.programVisible = m_client;
    rows.serverVisible = m_server && !m_found.installed && !m_proposal.serverFromPackages;
    rows.programSlot = 0;
    rows.serverSlot = rows.programVisible ? 1 : 0;
    return rows;
}

WizardState::NextAction WizardState::next()
{
    switch (m_page) {
    case WelcomePage:
        // Leaving the welcome page: propose the folders.
        if (m_detect)
            m_found = m_detect();
        m_programFolder = m_proposal.program;
        m_serverFolder = m_found.installed ? m_found.folder : m_proposal.server;
        break;
    case DestinationPage:
        // With neither feature ticked, Client gets ticked and the page stays, so the next Next
        // moves on.
        if (!m_client && !m_server) {
            m_client = true;
            return NextAction::NoFeatureWarning;
        }
        break;
    case CompletedPage:
    case InterruptedPage:
        return NextAction::Finish;
    default:
        break;
    }
    if (m_page >= CompletedPage)
        return NextAction::Finish;
    ++m_page;
    // The language chosen on the language page takes effect here, on arriving at Welcome.
    if (m_page == WelcomePage)
        applyLanguage(m_selected);
    // From Ready, Next lands on Installing; that page is left only through installationEnded or
    // cancel.
    if (m_page == InstallingPage)
        return NextAction::RunInstallation;
    return NextAction::Moved;
}

void WizardState::back()
{
    if (backVisible())
        --m_page;
}

void WizardState::cancel()
{
    if (cancelVisible())
        m_page = InterruptedPage;
}

void WizardState::installationEnded(const QString& failure)
{
    m_failure = failure;
    // An empty reason means the installation succeeded.
    m_page = failure.isEmpty() ? CompletedPage : InterruptedPage;
}

// Gives a blank line, the setup type, a tab and the ticked features joined by commas, a blank
// line, the destination heading, then one tabbed folder per ticked feature, the program's first.
QString WizardState::summary() const
{
    QStringList features;
    if (m_client)
        features << m_messages[message::Client];
    if (m_server)
        features << m_messages[message::Server];
    QStringList lines = {QString(), m_messages[message::SetupType],
                         u'\t' + features.join(QStringLiteral(", ")), QString(),
                         m_messages[message::DestinationFolder]};
    if (m_client)
        lines << u'\t' + m_programFolder;
    if (m_server)
        lines << u'\t' + m_serverFolder;
    return lines.join(u'\n');
}

QString WizardState::templaroToLaunch() const
{
    if (!m_launchTemplaro)
        return {};
    const QString program = QDir(m_programFolder).filePath(QStringLiteral("bin/templaro"));
    // Empty when bin/templaro under the program folder is not an executable file.
    return QFileInfo(program).isExecutable() ? program : QString();
}

} // namespace mendora::setup
