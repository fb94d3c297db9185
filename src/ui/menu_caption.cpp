/*
 * Attaches to a QLabel as its child object and event filter, turning keys, clicks and focus on the
 * label into opening a QMenu under it. The opener stores itself in a dynamic property of the
 * label, so of() can find it from the label alone. Shortcuts for F10 and for Alt with a letter are
 * created on the label and work within its window. The Alt letter and the tooltip are worked out
 * from the caption text when the opener is made and again after each language change.
 */
#include "ui/menu_caption.h"

#include "locale/text_registration.h"
#include "ui/accessibility.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>

namespace mendora {

namespace {

const char* const MenuCaptionProperty = "menuCaption";

} // namespace

// Parented to the label, so the opener is deleted with it.
TMenuCaption::TMenuCaption(QLabel* caption, QMenu* menu, Options options)
    : QObject(caption), m_caption(caption), m_menu(menu), m_options(options)
{
    InstallAccessibility();
    // Stored as a QObject pointer so that of() can read the property back and cast it.
    caption->setProperty(MenuCaptionProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    caption->setFocusPolicy(Qt::TabFocus);
    caption->installEventFilter(this);
    // The label may have announced itself as a plain label already.
    RenewAccessibleInterface(caption);
    if (options.f10) {
        auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), caption);
        f10->setContext(Qt::WindowShortcut);
        connect(f10, &QShortcut::activated, this, &TMenuCaption::open);
    }
    if (options.accessKey) {
        m_accessShortcut = new QShortcut(caption);
        m_accessShortcut->setContext(Qt::WindowShortcut);
        connect(m_accessShortcut, &QShortcut::activated, this, &TMenuCaption::open);
        updateAccessKey();
        // The letter follows the caption into the new language.
        TextRegistration().onLanguageChange(this, [this] { updateAccessKey(); });
    }
}

TMenuCaption* TMenuCaption::of(const QObject* label)
{
    // A label without the property gives a null QObject, which qobject_cast also turns into null.
    return label
               ? qobject_cast<TMenuCaption*>(label->property(MenuCaptionProperty).value<QObject*>())
               : nullptr;
}

QChar TMenuCaption::accessKey() const
{
    if (!m_options.accessKey)
        return {};
    // Spaces and punctuation are skipped: a caption " (Edit)" gives 'E'.
    for (const QChar c : m_caption->text()) {
        if (c.isLetterOrNumber())
            return c.toUpper();
    }
    return {};
}

void TMenuCaption::updateAccessKey()
{
    if (!m_accessShortcut)
        return;
    const QChar key = accessKey();
    // A caption with no letter or digit clears the key sequence, so the shortcut cannot fire.
    m_accessShortcut->setKey(key.isNull() ? QKeySequence()
                                          : QKeySequence(Qt::ALT | Qt::Key(key.unicode())));
    QStringList keys;
    if (m_options.f10)
        keys << QKeySequence(Qt::Key_F10).toString(QKeySequence::NativeText);
    if (!key.isNull())
        keys << m_accessShortcut->key().toString(QKeySequence::NativeText);
    // The tooltip lists F10 and then the Alt key in the platform's notation. It is empty when
    // neither applies.
    m_caption->setToolTip(keys.join(QStringLiteral(", ")));
}

void TMenuCaption::open()
{
    // Nothing opens for a deleted or empty menu or a hidden caption; m_menu is a QPointer.
    if (!m_menu || !m_caption->isVisible() || m_menu->isEmpty())
        return;
    // The menu's top-left corner goes at the caption's bottom-left corner in screen coordinates.
    m_menu->popup(m_caption->mapToGlobal(QPoint(0, m_caption->height())));
    // The keyboard goes on in the menu: its first item is the current one.
    for (QAction* action : m_menu->actions()) {
        // Hidden items, disabled items and separators are skipped; if none is left, no item is
        // made active.
        if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
            m_menu->setActiveAction(action);
            break;
        }
    }
}

bool TMenuCaption::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_caption)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (m_options.click && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            open();
            // Consumed, so the label's own handling of the release does not run.
            return true;
        }
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers held =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // Works only without Shift, Ctrl or Alt; Alt with the letter goes through the shortcut
        // instead.
        if (held == Qt::NoModifier &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
             key->key() == Qt::Key_Space || key->key() == Qt::Key_Down)) {
            open();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // A frame shows where the keyboard is.
        m_caption->setFrameStyle(event->type() == QEvent::FocusIn ? QFrame::Box | QFrame::Plain
                                                                  : QFrame::NoFrame);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace mendora
