/*
 * Gives assistive technology a view of the program's own widget kit through a single Qt
 * accessibility factory. kitFactory builds an interface fitting the widget's kit class or a
 * marking property it finds on the widget, and hands every other widget back to Qt. The Set…
 * functions first make sure the factory is installed and then set the property the factory reads.
 * Where Qt may already have cached an interface, they drop it, so the next query reaches the
 * factory again. Container interfaces filter out decoration each time they are asked. Rows of
 * marked lists get interfaces made on demand, and these are dropped when the model's rows change.
 */
#include "ui/accessibility.h"

#include "locale/locales.h"
#include "locale/text_registration.h"
#include "ui/image_tab.h"
#include "ui/menu_caption.h"
#include "ui/message_text.h"
#include "ui/skin_button.h"
#include "ui/skin_image.h"
#include "ui/tab_strip.h"
#include "ui/window_chrome.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace mendora {

namespace {

QString withoutAmpersands(QString text)
{
    // "&&" stands for one "&"; a single one marks the underlined letter.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // Pairs are parked as \x01 first, so removing single ampersands cannot eat them. For example,
    // "&Save && E&xit" becomes "&Save \x01 E&xit", then "Save \x01 Exit", then "Save & Exit".
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// Adds the press action to a widget's own actions.
QStringList withPress(const QStringList& actions)
{
    // Press comes first. A press already among the widget's own actions is not added a second
    // time, so press is always at index 0.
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

    // The role is read from the owner button on each query, so a button that gains or loses a menu
    // changes role without renewing its interface.
    QAccessible::Role role() const override
    {
        return panel()->owner()->opensMenu() ? QAccessible::ButtonMenu : QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override
    {
        const TSkinButton* button = panel()->owner();
        switch (t) {
        // An accessible name set on the panel wins. Otherwise the owner button's name is used with
        // its mnemonic ampersands stripped.
        case QAccessible::Name:
            if (!panel()->accessibleName().isEmpty())
                return panel()->accessibleName();
            return withoutAmpersands(button->accessibleName());
        case QAccessible::Description:
            return panel()->accessibleDescription().isEmpty() ? button->hint()
                                                              : panel()->accessibleDescription();
        // An access key is reported as Alt plus that key in the platform's text. Only a button
        // without one falls back to its shortcut, which may be empty.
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
        // The pressed and hasPopup flags are taken from the panel and its owner at every query,
        // not stored in the interface.
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = panel()->isPressed();
        s.hasPopup = panel()->owner()->opensMenu();
        return s;
    }

    QStringList actionNames() const override { return withPress(QAccessibleWidget::actionNames()); }

    void doAction(const QString& action) override
    {
        // Press clicks the panel itself, the same path a mouse click takes. Every other action
        // goes to the base class.
        if (action == pressAction())
            panel()->click();
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        // Only press has a key binding, the accelerator text from text(). An empty accelerator
        // gives an empty list rather than one empty entry.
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

    // With no children, a reader treats the tab as one item read by its name instead of walking
    // into its caps and caption label.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            if (!tab()->accessibleName().isEmpty())
                return tab()->accessibleName();
            // Without an explicit name, the caption label's text is used with its ampersands
            // stripped.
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
        // doAction treats set focus and press alike, so only press is offered.
        QStringList actions = withPress(QAccessibleWidget::actionNames());
        actions.removeAll(setFocusAction());
        return actions;
    }

    void doAction(const QString& action) override
    {
        // Activation comes first. Focus moves only if the tab is selected afterwards. Any other
        // action is ignored and is not passed to the base class.
        if (action == pressAction() || action == setFocusAction()) {
            tab()->activate();
            if (tab()->isSelected())
                tab()->setFocus(Qt::OtherFocusReason);
        }
    }
};

// The property that SetAccessibleDecoration sets.
constexpr char AccessibleDecorationProperty[] = "accessibleDecoration";

// Decoration, which assistive technology does not see: a picture marked so, and an image that
// neither is clicked nor has a name (the program's icon on a title strip).
bool isDecoration(const QWidget* widget)
{
    // The marking property is checked first, so any widget can be hidden. An unclickable, unnamed
    // skin image is hidden even without it.
    if (widget->property(AccessibleDecorationProperty).toBool())
        return true;
    const auto* image = qobject_cast<const TSkinImage*>(widget);
    return image && !image->isClickable() && image->accessibleName().isEmpty();
}

// A widget of the kit whose children are its child widgets without the decoration: a title
// strip (a title bar named by its window's title) and the program's own windows.
class KitContainerAccessible : public QAccessibleWidget
{
public:
    KitContainerAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {}

    // Only direct widget children count. Children that are windows of their own, and decoration,
    // are left out. The list is rebuilt on every call, so counts and indexes follow the current
    // children.
    QList<QWidget*> shownChildren() const
    {
        QList<QWidget*> children;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child && !child->isWindow() && !isDecoration(child))
                children << child;
        }
        return children;
    }

    int childCount() const override { return int(shownChildren().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> children = shownChildren();
        return index >= 0 && index < children.size()
                   ? QAccessible::queryAccessibleInterface(children.at(index))
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        auto* object = child ? qobject_cast<QWidget*>(child->object()) : nullptr;
        // An interface with no widget behind it, such as a list row, or a child that is filtered
        // out, gives -1.
        return object ? int(shownChildren().indexOf(object)) : -1;
    }
    QString text(QAccessible::Text t) const override
    {
        // A title strip without a name of its own reads as its window's title. Other roles, and
        // other texts, use the base class.
        if (t == QAccessible::Name && role() == QAccessible::TitleBar &&
            widget()->accessibleName().isEmpty())
            return widget()->window()->windowTitle();
        return QAccessibleWidget::text(t);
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
        // The role follows clickability at query time, so the same image can read as a button or
        // as a picture.
        return image()->isClickable() ? QAccessible::Button : QAccessible::Graphic;
    }

    QString text(QAccessible::Text t) const override
    {
        // When no description is set, the tooltip serves as one.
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
        // An unclickable or disabled image ignores press, and other actions do nothing at all.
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
        // The name is always the current full text; an accessible name set on the widget is not
        // consulted.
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
    // This can be null if the label no longer has a caption attached. The accelerator is then
    // empty and the actions do nothing.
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
        // Inserting at 1 puts show menu right after press, which withPress keeps at 0.
        actions.insert(1, showMenuAction());
        return actions;
    }

    void doAction(const QString& action) override
    {
        // Both press and show menu open the menu through the caption; other actions go to the base
        // class.
        if (action == pressAction() || action == showMenuAction()) {
            if (TMenuCaption* menu = opener())
                menu->open();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }
};

// The property that SetAccessibleList sets.
constexpr char AccessibleListProperty[] = "accessibleList";

// One row of a list that SetAccessibleList made known: a list item named by its shown text.
class ListRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // A row is kept as a number under the view's root index, not as a persistent index. The owning
    // list drops its rows whenever the model inserts, removes or resets rows.
    ListRowAccessible(QAbstractItemView* view, int row) : m_view(view), m_row(row) {}

    QModelIndex index() const
    {
        // Once the view is gone, the index is invalid, and so is the row.
        const QAbstractItemModel* model = m_view ? m_view->model() : nullptr;
        return model ? model->index(m_row, 0, m_view->rootIndex()) : QModelIndex();
    }

    bool isValid() const override { return index().isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return {};
        const QModelIndex item = index();
        // The model's accessible text wins when it gives one; otherwise the display text is read.
        const QVariant shown = item.data(Qt::AccessibleTextRole);
        return shown.isValid() ? shown.toString() : item.data(Qt::DisplayRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!m_view || !isValid())
            return {};
        // visualRect is in viewport coordinates, so it is mapped to the screen through the
        // viewport, not through the view.
        const QRect shown = m_view->visualRect(index());
        return QRect(m_view->viewport()->mapToGlobal(shown.topLeft()), shown.size());
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        // A row whose view is gone or whose index is invalid reports a default state with no flags
        // set.
        if (!m_view || !isValid())
            return s;
        s.selectable = true;
        s.focusable = true;
        const QModelIndex item = index();
        s.selected = m_view->selectionModel() && m_view->selectionModel()->isSelected(item);
        // Only the row number is compared, so any column of the current row makes it focused.
        s.focused = m_view->hasFocus() && m_view->currentIndex().row() == m_row;
        // The row is invisible when the view is hidden or the row lies outside the viewport.
        s.invisible = !m_view->isVisible() ||
                      !m_view->viewport()->rect().intersects(m_view->visualRect(item));
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The action interface is the only extra interface a row offers.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {setFocusAction()}; }
    void doAction(const QString& action) override
    {
        // Any other action, a row whose view is gone, or an invalid row does nothing.
        if (action != setFocusAction() || !m_view || !isValid())
            return;
        // The view takes focus before its current index moves to this row.
        m_view->setFocus(Qt::OtherFocusReason);
        m_view->setCurrentIndex(index());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QAbstractItemView> m_view;
    int m_row;
};

// A list that SetAccessibleList made known: a focusable list whose children are its rows. The
// rows' interfaces are made on request and dropped whenever the model's rows change.
class ItemListAccessible : public QAccessibleWidget
{
public:
    explicit ItemListAccessible(QAbstractItemView* view)
        : QAccessibleWidget(view, QAccessible::List)
    {}
    // The rows are registered with QAccessible by id, so they are deleted along with the list's
    // interface.
    ~ItemListAccessible() override { dropRows(); }

    QAbstractItemView* view() const { return static_cast<QAbstractItemView*>(widget()); }

    int childCount() const override
    {
        const QAbstractItemModel* model = view()->model();
        // This counts the model's rows under the root, not the row interfaces made so far.
        return model ? model->rowCount(view()->rootIndex()) : 0;
    }

    QAccessibleInterface* child(int index) const override
    {
        // Following the model first ensures that rows made for a replaced model are never
        // returned.
        followModel();
        if (index < 0 || index >= childCount())
            return nullptr;
        // Interface ids are cached per row number. On a miss, a new row is registered and its id
        // is stored.
        const auto known = m_rows.constFind(index);
        if (known != m_rows.constEnd())
            return QAccessible::accessibleInterface(*known);
        auto* row = new ListRowAccessible(view(), index);
        m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
        return row;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Only rows already made can be found, so a row never requested gives -1.
        for (auto row = m_rows.constBegin(); row != m_rows.constEnd(); ++row) {
            if (QAccessible::accessibleInterface(row.value()) == child)
                return row.key();
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Qt passes screen coordinates; they are mapped into the viewport before the item is
        // looked up.
        const QModelIndex item = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return item.isValid() ? child(item.row()) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        const QModelIndex current = view()->currentIndex();
        // A row is the focus child only while the view itself has focus and has a valid current
        // index.
        return view()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
    }

private:
    // The rows' interfaces belong to the model they were made for.
    void followModel() const
    {
        // This is const because it is called from const queries; the state it changes is mutable.
        QAbstractItemModel* model = view()->model();
        if (model == m_model)
            return;
        dropRows();
        QObject::disconnect(m_modelReset);
        QObject::disconnect(m_rowsInserted);
        QObject::disconnect(m_rowsRemoved);
        m_model = model;
        if (!model)
            return;
        const auto drop = [this] { dropRows(); };
        // The view is the context, so the connections end with the view. Each one is kept, to be
        // cut when the model is replaced. Any reset, insertion or removal shifts row numbers, so
        // all rows are dropped.
        m_modelReset = QObject::connect(model, &QAbstractItemModel::modelReset, view(), drop);
        m_rowsInserted = QObject::connect(model, &QAbstractItemModel::rowsInserted, view(), drop);
        m_rowsRemoved = QObject::connect(model, &QAbstractItemModel::rowsRemoved, view(), drop);
    }

    void dropRows() const
    {
        // The ids are taken out and the map emptied first; then each interface is deleted through
        // the registry.
        const QList<QAccessible::Id> ids = m_rows.values();
        m_rows.clear();
        for (const QAccessible::Id id : ids)
            QAccessible::deleteAccessibleInterface(id);
    }

    mutable QPointer<QAbstractItemModel> m_model;
    mutable QHash<int, QAccessible::Id> m_rows;
    mutable QMetaObject::Connection m_modelReset, m_rowsInserted, m_rowsRemoved;
};

bool isProgramClass(const QObject* object)
{
    // Only classes in the program's namespace count; a Qt class such as QDialog does not.
    return QByteArray(object->metaObject()->className()).startsWith("mendora::");
}

QAccessibleInterface* kitFactory(const QString& key, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Decided once, at the object's own class; its base classes fall to Qt's factories.
    if (!widget || key != QLatin1String(object->metaObject()->className()))
        return nullptr;
    // qobject_cast also matches subclasses, so where a widget fits more than one check, the first
    // match in this order decides.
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
    if (qobject_cast<TTitleStrip*>(widget))
        return new KitContainerAccessible(widget, QAccessible::TitleBar);
    // Only labels with a menu caption attached become menu buttons; plain labels fall through.
    if (auto* label = qobject_cast<QLabel*>(widget); label && TMenuCaption::of(label))
        return new MenuCaptionAccessible(label);
    if (auto* view = qobject_cast<QAbstractItemView*>(widget);
        view && view->property(AccessibleListProperty).toBool())
        return new ItemListAccessible(view);
    // A role set by SetAccessibleRole makes any other widget a plain interface with that role.
    const QVariant role = widget->property(AccessibleRoleProperty);
    if (role.isValid())
        return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
    // The program's own windows are frames (Qt would call a plain widget a client area);
    // its dialogs stay dialogs.
    if (widget->isWindow() && isProgramClass(widget) && !qobject_cast<QDialog*>(widget) &&
        !qobject_cast<QMenu*>(widget))
        return new KitContainerAccessible(widget, QAccessible::Window);
    // Null hands the object back to Qt's own factories.
    return nullptr;
}

} // namespace

void InstallAccessibility()
{
    // A function-local flag makes every later call cheap and installs the factory only once.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(kitFactory);
}

void RenewAccessibleInterface(QWidget* widget)
{
    // The factory is installed before the query, so the new interface made after the deletion
    // comes from it.
    InstallAccessibility();
    // A bridge that is switched on asks for interfaces while widgets are made (a label's text
    // announces itself), and the cache then keeps what Qt's own factory made.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget)) {
        // Deleting the cached interface by its id makes the next query go through the factories
        // again, now with the widget's properties set.
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
        if (QWidget* parent = widget->parentWidget()) {
            // The parent announces a reorder so readers fetch its children again and find the new
            // interface.
            QAccessibleEvent reorder(parent, QAccessible::ObjectReorder);
            QAccessible::updateAccessibility(&reorder);
        }
    }
}

void SetAccessibleRole(QWidget* widget, QAccessible::Role role)
{
    InstallAccessibility();
    // The property is set before the renewal so that the new interface is built with this role.
    widget->setProperty(AccessibleRoleProperty, static_cast<int>(role));
    RenewAccessibleInterface(widget);
}

void SetAccessibleDecoration(QWidget* widget)
{
    InstallAccessibility();
    // No renewal is needed here: containers rebuild their child lists on every query, so they see
    // the mark at once.
    widget->setProperty(AccessibleDecorationProperty, true);
}

void SetAccessibleList(QAbstractItemView* view)
{
    InstallAccessibility();
    // The property is set before the renewal so that the factory makes an ItemListAccessible for
    // the view.
    view->setProperty(AccessibleListProperty, true);
    RenewAccessibleInterface(view);
}

void SetAccessibleCaption(QWidget* control, QStringView baseText, bool withHint)
{
    InstallAccessibility();
    // The same function sets the name, and the tooltip when asked, both now and whenever the
    // registration supplies a new text.
    const auto apply = [control, withHint](const QString& text) {
        control->setAccessibleName(text);
        if (withHint)
            control->setToolTip(text);
    };
    // The translated text is applied at once, and the registration keeps the untranslated base
    // text together with the same apply.
    apply(Locales().TranslateText(baseText.toString()));
    TextRegistration().caption(
        control, [base = baseText.toString()] { return base; }, apply);
}

} // namespace mendora
