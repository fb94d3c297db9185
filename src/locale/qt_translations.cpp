/*
 * Keeps at most one Qt translator installed, loaded from qtbase_<language> in the chosen folder;
 * each Use removes the previous one first, and Follow reapplies the catalogue's language through a
 * handler owned by m_owner.
 */
#include "locale/qt_translations.h"

#include "locale/locale_table.h"
#include "locale/locales.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace mendora {

TQtTranslations::TQtTranslations(const QString& folder)
    : m_folder(folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder)
{}

TQtTranslations::~TQtTranslations()
{
    if (m_installed)
        QCoreApplication::removeTranslator(m_installed);
    delete m_installed;
}

QString TQtTranslations::LanguageCode(std::int32_t lcid)
{
    const TLocaleTableRow* row = FindLocale(lcid);
    if (!row)
        return {};
    // Takes the short code up to its first hyphen; with no hyphen, indexOf gives -1 and left(-1)
    // keeps the whole code.
    return row->ShortCode.left(row->ShortCode.indexOf(u'-')).toString();
}

bool TQtTranslations::Use(std::int32_t lcid)
{
    // The old translator goes first, so a failed load leaves Qt's own English texts rather than
    // the previous language.
    if (m_installed) {
        QCoreApplication::removeTranslator(m_installed);
        delete m_installed;
        m_installed = nullptr;
    }
    const QString code = LanguageCode(lcid);
    if (code.isEmpty())
        return false;
    auto* translator = new QTranslator;
    if (!translator->load(QStringLiteral("qtbase_") + code, m_folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    m_installed = translator;
    return true;
}

void TQtTranslations::Follow(TLocales& locales)
{
    Use(locales.CurrentLanguage());
    locales.RegisterUpdateHandler(&m_owner,
                                  [this, &locales](QObject*) { Use(locales.CurrentLanguage()); });
}

} // namespace mendora
