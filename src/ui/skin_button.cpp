/*
 * Builds skinned push buttons over placeholder widgets. TSkinButton reads the placeholder's
 * caption and tag properties and creates a TSkinButtonPanel that fills the placeholder. It
 * re-emits the panel's pressed and clicked signals as its own. The panel paints itself from its
 * owner's style, colours and image list, and turns left-button and Enter/Return/Space input into
 * press and release; clicked comes only on release. Shortcut and Alt access keys are QShortcut
 * objects parented to the panel that call click, and updateKeys must follow any change to caption,
 * purpose or keys because it rebuilds the access key and the tooltip.
 */
#include "ui/skin_button.h"

#include "locale/locales.h"
#include "locale/text_registration.h"
#include "ui/accessibility.h"
#include "ui/skin_image_list.h"
#include "ui/skin_palette.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace mendora {

namespace {

const char* const CaptionProperty = "caption";
const char* const TagProperty = "tag";
const char* const SkinButtonProperty = "skinButton";

// Only Shift, Control and Alt are masked in, so Enter on the keypad (which carries the keypad
// modifier) still counts as a press key.
bool isPressKey(const QKeyEvent* event)
{
    const bool key = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                     event->key() == Qt::Key_Space;
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return key && held == Qt::NoModifier;
}

} // namespace

// The panel is the only item of a zero-margin layout on the placeholder, so it always takes the
// placeholder's size. Hover is off because painting depends only on the pressed and focus state.
TSkinButtonPanel::TSkinButtonPanel(TSkinButton* owner, QWidget* placeholder)
    : QWidget(placeholder), m_owner(owner)
{
    InstallAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover, false);
    auto* layout = new QVBoxLayout(placeholder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
}

// Taking the focus here makes the key release and the focus border go to this panel.
void TSkinButtonPanel::press()
{
    m_pressed = true;
    update();
    setFocus(Qt::OtherFocusReason);
    Q_EMIT pressed();
}

// Callers check m_pressed first, so a release with no matching press never emits clicked.
void TSkinButtonPanel::release()
{
    m_pressed = false;
    update();
    Q_EMIT clicked();
}

// m_pressed is not touched, so a shortcut runs the command without painting the pressed images.
void TSkinButtonPanel::click()
{
    if (!isEnabled() || !isVisible())
        return;
    Q_EMIT pressed();
    Q_EMIT clicked();
}

void TSkinButtonPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    press();
}

// The release comes here wherever the pointer is, as the press grabbed the mouse.
void TSkinButtonPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    release();
}

void TSkinButtonPanel::keyPressEvent(QKeyEvent* event)
{
    if (!isPressKey(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A held key repeats; the command runs once, when the key comes up.
    if (!event->isAutoRepeat())
        press();
}

// Only a release after a press seen by this panel counts, so a key pressed elsewhere and released
// here runs nothing.
void TSkinButtonPanel::keyReleaseEvent(QKeyEvent* event)
{
    if (!isPressKey(event) || !m_pressed) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    if (!event->isAutoRepeat())
        release();
}

void TSkinButtonPanel::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void TSkinButtonPanel::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Losing the focus in the middle of a press (another window took it) leaves the button up.
    m_pressed = false;
    update();
}

void TSkinButtonPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const TSkinImageList* images = m_owner->images();
    // State 1 selects images 3–5 (pressed), state 0 images 0–2 (up).
    const int state = m_pressed ? 1 : 0;
    const int w = width();
    const int h = height();
    if (images) {
        if (m_owner->style() == SkinImageStyle) {
            images->draw(painter, QPoint(0, 0), 3 * state);
        } else {
            // The left cap and the middle are stretched to the full height; the right cap keeps
            // its own height. For example, width 100 with caps 6 and 7 wide puts the middle at x
            // 6, 87 wide, and the right cap at x 93.
            const int left = images->size(3 * state).width();
            const int right = images->size(3 * state + 2).width();
            images->draw(painter, QRect(0, 0, left, h), 3 * state);
            images->draw(painter, QRect(w - right, 0, right, images->size(3 * state + 2).height()),
                         3 * state + 2);
            images->draw(painter, QRect(left, 0, w - left - right, h), 3 * state + 1);
        }
    }
    if (m_owner->style() == SkinCaptionStyle) {
        const TSkinButtonColors& colors = m_owner->colors();
        // Disabled wins over pressed, and pressed over normal.
        painter.setPen(!isEnabled() ? colors.Disabled : m_pressed ? colors.Pressed : colors.Normal);
        painter.setFont(skin::ButtonFont());
        const QFontMetrics metrics(painter.font());
        const int textHeight = metrics.height();
        // The access key is drawn underlined, as the letter after "&".
        const bool accessKey = !m_owner->accessKey().isNull();
        QString text = m_owner->text();
        // Doubling existing ampersands keeps them literal, and the leading "&" underlines the
        // caption's first character.
        if (accessKey)
            text = u'&' + text.replace(u'&', QStringLiteral("&&"));
        // The text is centred vertically by hand: height 24 with a 16-pixel line gives a top of 4.
        painter.drawText(QRect(0, (h - textHeight) / 2, w, textHeight),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine |
                             (accessKey ? Qt::TextShowMnemonic : 0),
                         text);
    }
    if (hasFocus()) {
        QPen dotted(skin::FocusGrey, 1, Qt::DotLine);
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        // An image button's border spans the full width, 3 pixels in from top and bottom; a
        // caption button's border is 3 pixels in on every side.
        const QRect focus = m_owner->style() == SkinImageStyle
                                ? QRect(QPoint(0, 3), QPoint(w - 1, h - 3))
                                : QRect(QPoint(3, 3), QPoint(w - 3, h - 3));
        // Drawn inside the corners given: the right and bottom edges are exclusive.
        painter.drawRect(focus.adjusted(0, 0, -1, -1));
    }
}

TSkinButton::TSkinButton(QWidget* placeholder, int style, const TSkinButtonColors& colors,
                         const TSkinImageList* images)
    : QObject(placeholder), m_placeholder(placeholder), m_style(style), m_colors(colors),
      m_images(images)
{
    // The caption is cleared from the placeholder after it is read, so only this object holds it
    // from here on.
    m_text = placeholder->property(CaptionProperty).toString();
    placeholder->setProperty(CaptionProperty, QVariant());
    m_tag = placeholder->property(TagProperty).toInt();
    m_panel = new TSkinButtonPanel(this, placeholder);
    m_panel->setProperty(TagProperty, m_tag);
    // Stored as a QObject pointer so that SkinButtonOf can find this button from the placeholder
    // alone.
    placeholder->setProperty(SkinButtonProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    // Tab skips the placeholder and lands on the panel.
    placeholder->setFocusPolicy(Qt::NoFocus);
    connect(m_panel, &TSkinButtonPanel::pressed, this, &TSkinButton::pressed);
    connect(m_panel, &TSkinButtonPanel::clicked, this, &TSkinButton::clicked);
}

void TSkinButton::setText(const QString& text)
{
    m_text = text;
    updateKeys();
    m_panel->update();
    // The name only changes when there is no purpose, since accessibleName prefers the purpose.
    if (m_purpose.isEmpty()) {
        QAccessibleEvent event(m_panel, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TSkinButton::setPurpose(QStringView baseText)
{
    // Translated now, and registered so the callback replaces the purpose and refreshes the keys
    // and the name when the language changes.
    m_purpose = Locales().TranslateText(baseText.toString());
    updateKeys();
    TextRegistration().caption(
        m_panel, [base = baseText.toString()] { return base; },
        [this](const QString& text) {
            m_purpose = text;
            updateKeys();
            QAccessibleEvent event(m_panel, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        });
}

QString TSkinButton::accessibleName() const
{
    return m_purpose.isEmpty() ? m_text : m_purpose;
}

void TSkinButton::setShortcut(const QKeySequence& key)
{
    m_shortcutKey = key;
    // Created once and reused; later calls only change the key.
    if (!m_shortcut) {
        // Owned by the panel, so that it works only while the button is shown and enabled.
        m_shortcut = new QShortcut(m_panel);
        m_shortcut->setContext(Qt::WindowShortcut);
        connect(m_shortcut, &QShortcut::activated, m_panel, &TSkinButtonPanel::click);
    }
    m_shortcut->setKey(key);
    updateKeys();
}

void TSkinButton::setAccessKeyFromCaption(bool on)
{
    m_accessKey = on;
    // Switching the access key off keeps the shortcut but leaves it with an empty key, because
    // accessKey then returns null.
    if (on && !m_accessShortcut) {
        m_accessShortcut = new QShortcut(m_panel);
        m_accessShortcut->setContext(Qt::WindowShortcut);
        connect(m_accessShortcut, &QShortcut::activated, m_panel, &TSkinButtonPanel::click);
    }
    updateKeys();
    m_panel->update();
}

// For example, "Print" gives 'P', so Alt+P runs the button.
QChar TSkinButton::accessKey() const
{
    if (!m_accessKey)
        return {};
    // The first letter or digit is used, skipping leading spaces and punctuation.
    for (const QChar c : m_text) {
        if (c.isLetterOrNumber())
            return c.toUpper();
    }
    return {};
}

// For example, a button named Save with Ctrl+S and Alt+S gives "Save (Ctrl+S, Alt+S)". With no
// keys it gives only the purpose, which is empty for a caption button, so such a button has no
// tooltip.
QString TSkinButton::hint() const
{
    QStringList keys;
    if (!m_shortcutKey.isEmpty())
        keys << m_shortcutKey.toString(QKeySequence::NativeText);
    if (m_accessShortcut && !m_accessShortcut->key().isEmpty())
        keys << m_accessShortcut->key().toString(QKeySequence::NativeText);
    const QString name = accessibleName();
    if (keys.isEmpty())
        return m_purpose;
    return name.isEmpty() ? keys.join(QStringLiteral(", "))
                          : QStringLiteral("%1 (%2)").arg(name, keys.join(QStringLiteral(", ")));
}

void TSkinButton::updateKeys()
{
    if (m_accessShortcut) {
        const QChar key = accessKey();
        // Qt's letter and digit key codes equal the upper-case character codes, which is why
        // accessKey upper-cases.
        m_accessShortcut->setKey(key.isNull() ? QKeySequence()
                                              : QKeySequence(Qt::ALT | Qt::Key(key.unicode())));
    }
    m_panel->setToolTip(hint());
}

void TSkinButton::setEnabled(bool enabled)
{
    // Only the panel is disabled; the placeholder stays enabled.
    m_panel->setEnabled(enabled);
    m_panel->update();
}

void TSkinButton::setVisible(bool visible)
{
    // isVisible is measured against the placeholder's parent, so a button in a hidden window still
    // reports its own setting.
    if (isVisible() != visible)
        m_placeholder->setVisible(visible);
}

void TSkinButton::setStyle(int style)
{
    m_style = style;
    m_panel->update();
}

QWidget* SkinButtonPlaceholder(QWidget* parent, const QString& caption, int tag)
{
    auto* placeholder = new QWidget(parent);
    placeholder->setProperty(CaptionProperty, caption);
    placeholder->setProperty(TagProperty, tag);
    return placeholder;
}

TSkinButton* SkinButtonOf(const QWidget* placeholder)
{
    // Null when the placeholder is null or has no button built over it.
    return placeholder ? qobject_cast<TSkinButton*>(
                             placeholder->property(SkinButtonProperty).value<QObject*>())
                       : nullptr;
}

void CreateSkinButtons(const QList<QWidget*>& placeholders, int start, int style,
                       const TSkinButtonColors& colors, const TSkinImageList* images,
                       QList<TSkinButton*>& buttons)
{
    // Gaps are filled with nulls: start 5, an empty list and two placeholders give seven entries,
    // 0–4 null and 5–6 the new buttons. An entry already at an index is overwritten.
    for (int i = 0; i < placeholders.size(); ++i) {
        const int index = start + i;
        while (buttons.size() <= index)
            buttons << nullptr;
        buttons[index] = new TSkinButton(placeholders[i], style, colors, images);
    }
}

} // namespace mendora
