#pragma once

#include <cstdint>
#include <QObject>
#include <QString>

class QTranslator;

namespace mendora {

class TLocales;

// Qt's own texts (the buttons of the standard input and message boxes: "Cancel", "OK") in the
// program's language, from Qt's translation files (qtbase_<language>.qm).
class TQtTranslations
{
public:
    // `folder` holds Qt's translation files; Qt's own translations folder when empty.
    explicit TQtTranslations(const QString& folder = {});
    ~TQtTranslations();
    TQtTranslations(const TQtTranslations&) = delete;
    TQtTranslations& operator=(const TQtTranslations&) = delete;

    // Replaces the installed translation by the one of the language (a Windows locale
    // identifier). Returns false when Qt has none for it; Qt's texts are then its English.
    bool Use(std::int32_t lcid);
    // Uses the catalogue's current language now and after every language switch.
    void Follow(TLocales& locales);

    // "uk" for 1058: the language part of the locale's short code; empty when unknown.
    static QString LanguageCode(std::int32_t lcid);

private:
    QString m_folder;
    QTranslator* m_installed = nullptr;
    // Owns the catalogue's update handler: it goes with this object.
    QObject m_owner;
};

} // namespace mendora
