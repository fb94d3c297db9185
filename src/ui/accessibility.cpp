#include "ui/accessibility.h"

#include "locale/locales.h"
#include "locale/text_registration.h"
#include "ui/image_tab.h"
#include "ui/menu_caption.h"
#include "ui/message_text.h"
#include "ui/skin_button.h"
#include "ui/skin_image.h"
#include "ui/tab_strip.h"

#include <QAccessibleWidget>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace mendora {

namespace {

QString withoutAmpersands(QString text)
{
    // "&&" stands for one "&"; a single one marks the underlined letter.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// Adds the press action to a widget's own actions.
QStringList withPress(const QStringList& actions)
{
    QStringList all{QAccessibleActionInterface::pressAction()};
    for (const QString& action : actions) {
        if (!all.contains(action))
            all << action;
    }
    return all;
}

// A skinned button: a button (or a menu button) named by its caption or purpose.
class SkinButtonAccessible : public QAccessibleWidget
{
public:
    explicit SkinButtonAccessible(TSkinButtonPanel* panel)
        : QAccessibleWidget(panel, QAccessible::Button)
    {}

    TSkinButtonPanel* panel() const { return static_cast<TSkinButtonPanel*>(widget()); }

    QAccessible::Role role() const override
    {
        return panel()->owner()->opensMenu() ? QAccessible::ButtonMenu : QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override
    {
        const TSkinButton* button = panel()->owner();
        switch (t) {
        case QAccessible::Name:
            if (!panel()->accessibleName().isEmpty())
                return panel()->accessibleName();
            return withoutAmpersands(button->accessibleName());
        case QAccessible::Description:
            return panel()->accessibleDescription().isEmpty() ? button->hint()
                                                              : panel()->accessibleDescription();
        case QAccessible::Accelerator: {
            const QChar key = button->accessKey();
            if (!key.isNull())
                return QKeySequence(Qt::ALT | Qt::Key(key.unicode()))
                    .toString(QKeySequence::NativeText);
            return button->shortcut().toString(QKeySequence::NativeText);
        }
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = panel()->isPressed();
        s.hasPopup = panel()->owner()->opensMenu();
        return s;
    }

    QStringList actionNames() const override { return withPress(QAccessibleWidget::actionNames()); }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            panel()->click();
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action != pressAction())
            return QAccessibleWidget::keyBindingsForAction(action);
        const QString key = text(QAccessible::Accelerator);
        return key.isEmpty() ? QStringList{} : QStringList{key};
    }
};

// One tab of an image tab strip: a page tab named by its caption. The caps and the caption
// label are its face, not children of their own.
class ImageTabAccessible : public QAccessibleWidget
{
public:
    explicit ImageTabAccessible(TImageTab* tab) : QAccessibleWidget(tab, QAccessible::PageTab) {}

    TImageTab* tab() const { return static_cast<TImageTab*>(widget()); }

    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            if (!tab()->accessibleName().isEmpty())
                return tab()->accessibleName();
            return withoutAmpersands(tab()->label()->text());
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = tab()->isSelected();
        // Every tab can be chosen, though only the selected one is a stop of the Tab key.
        s.focusable = true;
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList actions = withPress(QAccessibleWidget::actionNames());
        actions.removeAll(setFocusAction());
        return actions;
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction() || action == setFocusAction()) {
            tab()->activate();
            if (tab()->isSelected())
                tab()->setFocus(Qt::OtherFocusReason);
        }
    }
};

// An image of a title strip: a button when it is clicked for a command, a picture otherwise.
class SkinImageAccessible : public QAccessibleWidget
{
public:
    explicit SkinImageAccessible(TSkinImage* image) : QAccessibleWidget(image, QAccessible::Graphic)
    {}

    TSkinImage* image() const { return static_cast<TSkinImage*>(widget()); }

    QAccessible::Role role() const override
    {
        return image()->isClickable() ? QAccessible::Button : QAccessible::Graphic;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description && image()->accessibleDescription().isEmpty())
            return image()->toolTip();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        return image()->isClickable() ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction() && image()->isClickable() && image()->isEnabled())
            image()->click();
    }
};

// The message text of the message dialog: static text that reads as it is shown.
class WrappedTextAccessible : public QAccessibleWidget
{
public:
    explicit WrappedTextAccessible(TWrappedText* text)
        : QAccessibleWidget(text, QAccessible::StaticText)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<TWrappedText*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// A caption label that opens a menu.
class MenuCaptionAccessible : public QAccessibleWidget
{
public:
    explicit MenuCaptionAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::ButtonMenu)
    {}

    QLabel* label() const { return static_cast<QLabel*>(widget()); }
    TMenuCaption* opener() const { return TMenuCaption::of(label()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return label()->accessibleName().isEmpty() ? withoutAmpersands(label()->text())
                                                       : label()->accessibleName();
        case QAccessible::Accelerator:
            if (TMenuCaption* menu = opener(); menu && !menu->accessKey().isNull())
                return QKeySequence(Qt::ALT | Qt::Key(menu->accessKey().unicode()))
                    .toString(QKeySequence::NativeText);
            return {};
        case QAccessible::Description:
            return label()->toolTip();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.hasPopup = true;
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList actions = withPress(QAccessibleWidget::actionNames());
        actions.insert(1, showMenuAction());
        return actions;
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction() || action == showMenuAction()) {
            if (TMenuCaption* menu = opener())
                menu->open();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }
};

bool isProgramClass(const QObject* object)
{
    return QByteArray(object->metaObject()->className()).startsWith("mendora::");
}

QAccessibleInterface* kitFactory(const QString& key, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Decided once, at the object's own class; its base classes fall to Qt's factories.
    if (!widget || key != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (auto* panel = qobject_cast<TSkinButtonPanel*>(widget))
        return new SkinButtonAccessible(panel);
    if (auto* tab = qobject_cast<TImageTab*>(widget))
        return new ImageTabAccessible(tab);
    if (auto* image = qobject_cast<TSkinImage*>(widget))
        return new SkinImageAccessible(image);
    if (auto* text = qobject_cast<TWrappedText*>(widget))
        return new WrappedTextAccessible(text);
    if (qobject_cast<TTabStrip*>(widget))
        return new QAccessibleWidget(widget, QAccessible::PageTabList);
    if (auto* label = qobject_cast<QLabel*>(widget); label && TMenuCaption::of(label))
        return new MenuCaptionAccessible(label);
    const QVariant role = widget->property(AccessibleRoleProperty);
    if (role.isValid())
        return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
    // The program's own windows are frames (Qt would call a plain widget a client area);
    // its dialogs stay dialogs.
    if (widget->isWindow() && isProgramClass(widget) && !qobject_cast<QDialog*>(widget) &&
        !qobject_cast<QMenu*>(widget))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void InstallAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(kitFactory);
}

void SetAccessibleRole(QWidget* widget, QAccessible::Role role)
{
    InstallAccessibility();
    widget->setProperty(AccessibleRoleProperty, static_cast<int>(role));
}

void SetAccessibleCaption(QWidget* control, QStringView baseText, bool withHint)
{
    InstallAccessibility();
    const auto apply = [control, withHint](const QString& text) {
        control->setAccessibleName(text);
        if (withHint)
            control->setToolTip(text);
    };
    apply(Locales().TranslateText(baseText.toString()));
    TextRegistration().caption(
        control, [base = baseText.toString()] { return base; }, apply);
}

} // namespace mendora
