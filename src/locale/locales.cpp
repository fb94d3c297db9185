/*
 * Runs the process-wide translation catalogue. Windows register controls, update handlers and
 * messages, and each registration records its base text. SetLanguage then pushes translations back
 * into the controls and calls the handlers. Captions are found by a hash of their base text, and
 * messages by a hash of their Windows-1251 key. When no item is found, both return the text they
 * started from.
 */
#include "locale/locales.h"

#include "locale/text_hash.h"
#include "locale/windows1251.h"

namespace mendora {

TLocales& Locales()
{
    // A function-local static: it is built on first use, and there is one instance for the
    // process.
    static TLocales locales;
    return locales;
}

void TLocales::SetLanguage(std::int32_t lcid)
{
    if (lcid == m_currentLCID)
        return;
    m_currentLCID = lcid;
    // A setter or handler may register further texts or handlers; walk by index so that
    // it may.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        const TLocaleComponent& component = m_components[i];
        // A destroyed control leaves a null QPointer and is skipped. A registration made without a
        // control passes null to its setter.
        if (!component.Setter || (component.HasControl && !component.Control))
            continue;
        component.Setter(component.Control, translateCaption(component.BaseText, component.Hash));
    }
    for (qsizetype i = 0; i < m_updateEvents.size(); ++i) {
        // The event is copied, so a handler that appends to m_updateEvents and makes the list
        // reallocate cannot invalidate the handler that is running.
        const TLocaleUpdateEvent event = m_updateEvents.at(i);
        if (event.HasOwner && !event.Owner)
            continue;
        event.Handler(event.Owner);
    }
}

const TLocaleComponent& TLocales::RegisterControl(QObject* control, TCaptionGetter getter,
                                                  TCaptionSetter setter)
{
    // emplace_back on a deque keeps earlier elements in place, so the reference returned to the
    // caller survives later registrations.
    TLocaleComponent& component = m_components.emplace_back();
    component.Control = control;
    component.HasControl = control != nullptr;
    component.Getter = std::move(getter);
    component.Setter = std::move(setter);
    if (component.Getter) {
        component.BaseText = component.Getter(control);
        // Without a getter, the base text stays empty and the hash stays 0, which makes
        // translateCaption search by text instead of by hash.
        component.Hash = TextHash(component.BaseText);
    }
    if (!component.BaseText.isEmpty()) {
        m_registeredTexts.append(component.BaseText);
        // While collecting, a caption not yet present in the current language becomes a new item
        // with no key hash, so the catalogue also lists texts the locale file lacks.
        if (m_collect && !m_catalogue.findByText(m_currentLCID, component.BaseText)) {
            TLocaleNamesListItem item;
            item.TextHash = component.Hash;
            item.Names.set(m_currentLCID, component.BaseText);
            m_catalogue.append(std::move(item));
        }
    }
    return component;
}

void TLocales::RegisterUpdateHandler(QObject* owner, TLocaleUpdateHandler handler)
{
    m_updateEvents.append({owner, owner != nullptr, std::move(handler)});
}

void TLocales::RegisterMessage(const QByteArray& key, const QString& defaultText)
{
    m_registeredTexts.append(defaultText);
    // Items are matched by their text in the current language. A matched item gains a key hash
    // only if it had none, so the first key registered for a text is kept.
    TLocaleNamesListItem* item = m_catalogue.findByText(m_currentLCID, defaultText);
    if (!item) {
        TLocaleNamesListItem added;
        added.KeyHash = KeyHash(key);
        added.TextHash = TextHash(defaultText);
        added.Names.set(m_currentLCID, defaultText);
        m_catalogue.append(std::move(added));
    } else if (item->KeyHash == 0) {
        item->KeyHash = KeyHash(key);
    }
}

void TLocales::RegisterMessage(QStringView defaultText)
{
    RegisterMessage(ToWindows1251(defaultText), defaultText.toString());
}

QString TLocales::Translate(const QByteArray& key) const
{
    const QString converted = FromWindows1251(key);
    const std::uint32_t hash = KeyHash(key);
    // A key hash of 0 marks an item without a key, so it can find nothing.
    const TLocaleNamesListItem* item = hash ? m_catalogue.findByKeyHash(hash) : nullptr;
    if (!item || item->Names.count() == 0)
        return converted;
    const QString text = item->Names.get(m_currentLCID);
    // A missing or empty translation in the current language falls back to the item's first entry,
    // not to the key.
    return text.isEmpty() ? item->Names.entry(0).Text : text;
}

QString TLocales::TranslateMessage(QStringView baseText) const
{
    return Translate(ToWindows1251(baseText));
}

QString TLocales::TranslateText(const QString& text) const
{
    return translateCaption(text, TextHash(text));
}

QStringList TLocales::AllTranslations(QStringView baseText) const
{
    QStringList texts{baseText.toString()};
    // Searches by text hash first, as for captions, then by the key hash of the Windows-1251 form,
    // as for messages. The base text comes first in the result, and duplicate texts are dropped.
    const TLocaleNamesListItem* item = m_catalogue.findByTextHash(TextHash(baseText));
    if (!item)
        item = m_catalogue.findByKeyHash(KeyHash(ToWindows1251(baseText)));
    if (item) {
        for (qsizetype i = 0; i < item->Names.count(); ++i) {
            if (!texts.contains(item->Names.entry(i).Text))
                texts << item->Names.entry(i).Text;
        }
    }
    return texts;
}

QString TLocales::translateCaption(const QString& baseText, std::uint32_t hash) const
{
    const TLocaleNamesListItem* item =
        hash ? m_catalogue.findByTextHash(hash) : m_catalogue.findHolding(baseText);
    return item ? item->Names.get(m_currentLCID, baseText) : baseText;
}

} // namespace mendora
