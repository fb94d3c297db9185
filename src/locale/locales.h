#pragma once

#include "locale/locale_names.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace mendora {

using TCaptionGetter = std::function<QString(QObject* control)>;
using TCaptionSetter = std::function<void(QObject* control, const QString& text)>;
using TLocaleUpdateHandler = std::function<void(QObject* owner)>;

// One registered control: its caption as it was laid out (the base text) and how to read
// and write it.
struct TLocaleComponent
{
    // A control that is destroyed is left alone from then on; a registration made without
    // a control (null) always gets its setter called.
    QPointer<QObject> Control;
    bool HasControl = false;
    QString BaseText;
    std::uint32_t Hash = 0;
    TCaptionGetter Getter;
    TCaptionSetter Setter;
};

struct TLocaleUpdateEvent
{
    QPointer<QObject> Owner;
    bool HasOwner = false;
    TLocaleUpdateHandler Handler;
};

// The process-wide translation catalogue: the translations read from the locale file, the
// languages it offers, the texts the windows registered and the current language.
class TLocales
{
public:
    // Reads a locale file into Languages and the catalogue. Returns false when the file
    // could not be read or parsed, or when a value in it could not be converted; in the
    // latter case what was read before the bad value stays.
    bool LoadFromFile(const QString& path);

    // Switches to another language: re-translates every registered control and then calls
    // every update handler. Nothing happens when the language is already current.
    void SetLanguage(std::int32_t lcid);
    // Makes a language current without re-translating anything.
    void SetLanguageQuiet(std::int32_t lcid) { m_currentLCID = lcid; }
    std::int32_t CurrentLanguage() const { return m_currentLCID; }

    // The languages offered to the user, in file order: LCID and the language's own name.
    const TLocaleNames& Languages() const { return m_languages; }

    const TLocaleComponent& RegisterControl(QObject* control, TCaptionGetter getter,
                                            TCaptionSetter setter);
    void RegisterUpdateHandler(QObject* owner, TLocaleUpdateHandler handler);
    // key is the base text in Windows-1251, defaultText the same text in Unicode.
    void RegisterMessage(const QByteArray& key, const QString& defaultText);
    // The same, with the key made from the Unicode base text.
    void RegisterMessage(QStringView defaultText);

    // The text of a message in the current language, by its key.
    QString Translate(const QByteArray& key) const;
    // The same, with the key made from a Unicode base text.
    QString TranslateMessage(QStringView baseText) const;
    // The translation of a caption's base text, by its text hash.
    QString TranslateText(const QString& text) const;
    // A base text (of a caption or a message) with its translation into every language of the
    // catalogue: what a control must find room for, whichever language is chosen.
    QStringList AllTranslations(QStringView baseText) const;

    // Every base text registered so far (captions and messages), in registration order.
    QStringList RegisteredTexts() const { return m_registeredTexts; }

    const TLocaleNamesList& Catalogue() const { return m_catalogue; }
    bool Collect() const { return m_collect; }

private:
    QString translateCaption(const QString& baseText, std::uint32_t hash) const;

    std::deque<TLocaleComponent> m_components;
    bool m_collect = true;
    TLocaleNamesList m_catalogue;
    TLocaleNames m_languages;
    QList<TLocaleUpdateEvent> m_updateEvents;
    std::int32_t m_currentLCID = 0;
    QStringList m_registeredTexts;
};

// The one catalogue of the program.
TLocales& Locales();

} // namespace mendora
