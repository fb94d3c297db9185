/*
 * Turns each kind of control into a getter and setter pair for TLocales::RegisterControl, casting
 * the QObject back to the control's class. Every method returns the builder, so calls chain.
 * Controls going through registerTyped are skipped when null, while caption, message and
 * onLanguageChange pass their arguments on unchecked.
 */
#include "locale/text_registration.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>

namespace mendora {

namespace {

// Getter and setter of one property of a control of a known class.
template <typename Control, typename Get, typename Set>
void registerTyped(TLocales& locales, Control* control, Get get, Set set)
{
    // A null control registers nothing.
    if (!control)
        return;
    // The cast relies on the catalogue handing back the same object that was registered.
    locales.RegisterControl(
        control, [get](QObject* object) { return get(static_cast<Control*>(object)); },
        [set](QObject* object, const QString& text) { set(static_cast<Control*>(object), text); });
}

} // namespace

TextRegistration& TextRegistration::label(QLabel* label)
{
    registerTyped(
        m_locales, label, [](QLabel* l) { return l->text(); },
        [](QLabel* l, const QString& text) { l->setText(text); });
    return *this;
}

TextRegistration& TextRegistration::labels(std::initializer_list<QLabel*> labels)
{
    for (QLabel* l : labels)
        label(l);
    return *this;
}

TextRegistration& TextRegistration::button(QAbstractButton* button)
{
    registerTyped(
        m_locales, button, [](QAbstractButton* b) { return b->text(); },
        [](QAbstractButton* b, const QString& text) { b->setText(text); });
    return *this;
}

TextRegistration& TextRegistration::buttons(std::initializer_list<QAbstractButton*> buttons)
{
    for (QAbstractButton* b : buttons)
        button(b);
    return *this;
}

TextRegistration& TextRegistration::menuItem(QAction* action)
{
    // Separators carry no text; a null action falls through to registerTyped, which skips it.
    if (action && action->isSeparator())
        return *this;
    registerTyped(
        m_locales, action, [](QAction* a) { return a->text(); },
        [](QAction* a, const QString& text) { a->setText(text); });
    return *this;
}

TextRegistration& TextRegistration::menuItems(std::initializer_list<QAction*> actions)
{
    for (QAction* a : actions)
        menuItem(a);
    return *this;
}

TextRegistration& TextRegistration::tab(QTabWidget* tabs, int index)
{
    // The index is fixed at registration, so after tabs are moved or removed the pair reads and
    // writes whatever tab then sits there.
    registerTyped(
        m_locales, tabs, [index](QTabWidget* t) { return t->tabText(index); },
        [index](QTabWidget* t, const QString& text) { t->setTabText(index, text); });
    return *this;
}

TextRegistration& TextRegistration::tab(QTabBar* tabs, int index)
{
    registerTyped(
        m_locales, tabs, [index](QTabBar* t) { return t->tabText(index); },
        [index](QTabBar* t, const QString& text) { t->setTabText(index, text); });
    return *this;
}

TextRegistration& TextRegistration::gridColumn(QAbstractItemModel* model, int column)
{
    registerTyped(
        m_locales, model,
        [column](QAbstractItemModel* m) {
            return m->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        },
        [column](QAbstractItemModel* m, const QString& text) {
            // QAbstractItemModel's default setHeaderData returns false, so the title changes only
            // in models that store header data.
            m->setHeaderData(column, Qt::Horizontal, text, Qt::DisplayRole);
        });
    return *this;
}

TextRegistration& TextRegistration::skinnedButton(QObject* button)
{
    // A "caption" property the class does not declare reads as an empty string, and setProperty
    // then creates a dynamic property.
    registerTyped(
        m_locales, button, [](QObject* b) { return b->property("caption").toString(); },
        [](QObject* b, const QString& text) { b->setProperty("caption", text); });
    return *this;
}

TextRegistration& TextRegistration::windowTitle(QWidget* window)
{
    registerTyped(
        m_locales, window, [](QWidget* w) { return w->windowTitle(); },
        [](QWidget* w, const QString& text) { w->setWindowTitle(text); });
    return *this;
}

TextRegistration& TextRegistration::caption(QObject* control, std::function<QString()> getter,
                                            std::function<void(const QString&)> setter)
{
    // The control serves only as the registration's key; both lambdas ignore it and call the
    // moved-in functions.
    m_locales.RegisterControl(
        control, [getter = std::move(getter)](QObject*) { return getter(); },
        [setter = std::move(setter)](QObject*, const QString& text) { setter(text); });
    return *this;
}

TextRegistration& TextRegistration::message(QStringView text)
{
    m_locales.RegisterMessage(text);
    return *this;
}

TextRegistration& TextRegistration::messages(std::initializer_list<QStringView> texts)
{
    for (const QStringView text : texts)
        message(text);
    return *this;
}

TextRegistration& TextRegistration::onLanguageChange(QObject* owner, std::function<void()> handler)
{
    // The catalogue's QObject argument is dropped; the handler takes no arguments.
    m_locales.RegisterUpdateHandler(owner, [handler = std::move(handler)](QObject*) { handler(); });
    return *this;
}

} // namespace mendora
