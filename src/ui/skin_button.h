#pragma once

#include <QColor>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QShortcut;

namespace mendora {

class TSkinImageList;
class TSkinButton;

// Colours of a skinned button's text.
struct TSkinButtonColors
{
    QColor Normal{0x06, 0x20, 0x56};
    QColor Pressed{0x24, 0x68, 0xF4};
    QColor Disabled{0x80, 0x80, 0x80};
};

// The colour sets in use.
inline constexpr TSkinButtonColors CommandButtonColors{
    QColor(0x18, 0x53, 0x8D), QColor(0x15, 0x49, 0x7D), QColor(0x54, 0x9B, 0xE2)};
inline constexpr TSkinButtonColors LoginButtonColors{
    QColor(0x00, 0x00, 0x00), QColor(0x30, 0x30, 0x30), QColor(0xC0, 0xC0, 0xC0)};

// Painting styles: one image at its own size, or a caption over a left cap, a stretched
// middle and a right cap.
enum TSkinButtonStyle
{
    SkinImageStyle = 1,
    SkinCaptionStyle = 3
};

// The control that paints a skinned button and takes its input; it fills the placeholder.
// A press that is moved off the button still runs the command on release, as a command
// button of the old desks did.
class TSkinButtonPanel : public QWidget
{
    Q_OBJECT

public:
    TSkinButtonPanel(TSkinButton* owner, QWidget* placeholder);

    bool isPressed() const { return m_pressed; }
    TSkinButton* owner() const { return m_owner; }
    // Presses and releases the button as Enter does (a shortcut, assistive technology);
    // nothing happens to a disabled button.
    void click();

Q_SIGNALS:
    void pressed();
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void press();
    void release();

    TSkinButton* m_owner;
    bool m_pressed = false;
};

// A skinned push button as the window sees it: built over a placeholder widget that the
// window laid out, it takes the placeholder's "caption" and "tag" properties and leaves a
// "skinButton" property on the placeholder that leads back to it.
class TSkinButton : public QObject
{
    Q_OBJECT
    // The caption, for the translation catalogue.
    Q_PROPERTY(QString caption READ text WRITE setText)

public:
    TSkinButton(QWidget* placeholder, int style, const TSkinButtonColors& colors,
                const TSkinImageList* images);

    QString text() const { return m_text; }
    void setText(const QString& text);
    bool isEnabled() const { return m_panel->isEnabled(); }
    // A disabled button ignores the mouse and the keys and is out of the Tab order.
    void setEnabled(bool enabled);
    bool isVisible() const { return m_placeholder->isVisibleTo(m_placeholder->parentWidget()); }
    void setVisible(bool visible);
    int style() const { return m_style; }
    void setStyle(int style);
    const TSkinButtonColors& colors() const { return m_colors; }
    const TSkinImageList* images() const { return m_images; }
    void repaint() { m_panel->update(); }

    // For the owning window's use, such as the result a dialog button gives.
    int result() const { return m_result; }
    void setResult(int result) { m_result = result; }
    // The tag the placeholder carried: it selects the command in the window's table.
    int tag() const { return m_tag; }

    // What an image button does, for its hint and for assistive technology ("Вибрати
    // профіль"); a base text of the translation catalogue, translated with the language.
    void setPurpose(QStringView baseText);
    // The purpose in the current language; empty for a caption button.
    QString purpose() const { return m_purpose; }
    // The name assistive technology reads: the purpose, else the caption.
    QString accessibleName() const;
    // A key that runs the button while its window is active and the button is shown and
    // enabled; it is added to the hint.
    void setShortcut(const QKeySequence& key);
    QKeySequence shortcut() const { return m_shortcutKey; }
    // Underlines the first letter of the caption and runs the button by Alt and that letter.
    // The letter follows the caption into every language.
    void setAccessKeyFromCaption(bool on);
    // The underlined letter, upper case; null when none.
    QChar accessKey() const;
    // The button opens a menu (assistive technology announces it so).
    void setOpensMenu(bool opensMenu) { m_opensMenu = opensMenu; }
    bool opensMenu() const { return m_opensMenu; }
    // The hint: the purpose or caption with the button's keys.
    QString hint() const;

    QWidget* placeholder() const { return m_placeholder; }
    TSkinButtonPanel* panel() const { return m_panel; }

Q_SIGNALS:
    // The mouse or Enter/Space went down on the button.
    void pressed();
    // The button was released: run the command.
    void clicked();

private:
    void updateKeys();

    QWidget* m_placeholder;
    TSkinButtonPanel* m_panel;
    QString m_text;
    QString m_purpose;
    QKeySequence m_shortcutKey;
    QShortcut* m_shortcut = nullptr;
    QShortcut* m_accessShortcut = nullptr;
    bool m_accessKey = false;
    bool m_opensMenu = false;
    int m_style;
    TSkinButtonColors m_colors;
    const TSkinImageList* m_images;
    int m_result = 0;
    int m_tag = 0;
};

// A placeholder for a skinned button, laid out by a window before the buttons are made.
QWidget* SkinButtonPlaceholder(QWidget* parent, const QString& caption, int tag = 0);

// The skinned button built over a placeholder, or null.
TSkinButton* SkinButtonOf(const QWidget* placeholder);

// Makes one skinned button per placeholder and stores them in `buttons` from index `start`
// (growing the list as needed).
void CreateSkinButtons(const QList<QWidget*>& placeholders, int start, int style,
                       const TSkinButtonColors& colors, const TSkinImageList* images,
                       QList<TSkinButton*>& buttons);

} // namespace mendora
