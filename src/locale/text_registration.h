#pragma once

#include "locale/locales.h"

#include <functional>
#include <initializer_list>
#include <QString>
#include <QStringView>

class QAbstractButton;
class QAbstractItemModel;
class QAction;
class QLabel;
class QObject;
class QTabBar;
class QTabWidget;
class QWidget;

namespace mendora {

// Registers a window's texts with the catalogue in one line per control:
//
//     TextRegistration(Locales()).labels({nameLabel, phoneLabel}).button(okButton)
//         .message(u"Видалити запис?").onLanguageChange(this, [this] { updateTitles(); });
//
// Captions are taken as they stand at registration, in the base language, and are written
// again at every language switch.
class TextRegistration
{
public:
    explicit TextRegistration(TLocales& locales = Locales()) : m_locales(locales) {}

    TextRegistration& label(QLabel* label);
    TextRegistration& labels(std::initializer_list<QLabel*> labels);
    // Push buttons, tool buttons, radio buttons and check boxes.
    TextRegistration& button(QAbstractButton* button);
    TextRegistration& buttons(std::initializer_list<QAbstractButton*> buttons);
    TextRegistration& checkBox(QAbstractButton* checkBox) { return button(checkBox); }
    // Menu items, and menus through their menuAction(); separators are skipped.
    TextRegistration& menuItem(QAction* action);
    TextRegistration& menuItems(std::initializer_list<QAction*> actions);
    TextRegistration& tab(QTabWidget* tabs, int index);
    TextRegistration& tab(QTabBar* tabs, int index);
    // The title of a grid column as the model's horizontal header gives it.
    TextRegistration& gridColumn(QAbstractItemModel* model, int column);
    // A skinned button, or any control that shows its caption through a "caption" property.
    TextRegistration& skinnedButton(QObject* button);
    TextRegistration& windowTitle(QWidget* window);
    // Any other caption, read and written through the given functions.
    TextRegistration& caption(QObject* control, std::function<QString()> getter,
                              std::function<void(const QString&)> setter);

    TextRegistration& message(QStringView text);
    TextRegistration& messages(std::initializer_list<QStringView> texts);
    // Called after every language switch, for texts that the window composes itself.
    TextRegistration& onLanguageChange(QObject* owner, std::function<void()> handler);

private:
    TLocales& m_locales;
};

} // namespace mendora
