#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>

class QLabel;
class QShortcut;

namespace mendora {

// Turns a caption label into the opener of a menu ("Файл" of the main window, the language of
// the login window): the label becomes a stop of the Tab key where Enter, Space or Down open
// the menu under it, assistive technology sees a menu button named by the caption, and
// optionally a click, F10 and Alt with the caption's first letter (in the current language)
// open it too, while the label's window is active.
class TMenuCaption : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        // The label opens the menu on a mouse release (off when the window does it itself).
        bool click = true;
        // Alt and the first letter of the caption.
        bool accessKey = true;
        // F10 (the window's first menu).
        bool f10 = false;
    };

    TMenuCaption(QLabel* caption, QMenu* menu, Options options);
    TMenuCaption(QLabel* caption, QMenu* menu) : TMenuCaption(caption, menu, Options{}) {}

    // Opens the menu under the caption, as a click does.
    void open();
    QMenu* menu() const { return m_menu; }
    QLabel* caption() const { return m_caption; }
    // The letter that opens the menu with Alt, upper case; null when none.
    QChar accessKey() const;

    // The opener a label was made into, or null.
    static TMenuCaption* of(const QObject* label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateAccessKey();

    QLabel* m_caption;
    QPointer<QMenu> m_menu;
    Options m_options;
    QShortcut* m_accessShortcut = nullptr;
};

} // namespace mendora
