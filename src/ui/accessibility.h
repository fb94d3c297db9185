#pragma once

#include <QAccessible>
#include <QStringView>

class QAbstractItemView;
class QWidget;

namespace mendora {

// Makes the kit's painted controls known to assistive technology (screen readers, the
// desktop's accessibility bus, GUI test tools): skinned buttons are buttons with their caption
// or purpose as name and a press action; image tabs are page tabs with the selected state
// and a press action; tab bars are page tab lists; the title strip's images are buttons named
// by their purpose; the message text is static text; the program's top-level windows are
// frames named by their title. Safe to call more than once; the kit's controls call it.
void InstallAccessibility();

// Drops the interface that assistive technology may already have been given for a widget, so
// that the next request makes it anew: for a widget that became one of the kit's controls after
// it was made (a caption that opens a menu). SetAccessibleRole and SetAccessibleList call it.
void RenewAccessibleInterface(QWidget* widget);

// The dynamic property through which a plain widget states its accessible role
// (a QAccessible::Role), for panels that the kit turns into controls.
inline constexpr char AccessibleRoleProperty[] = "accessibleRole";
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);

// Marks a picture as decoration (a lamp beside the text that says the same): the kit's
// windows leave it out of what assistive technology sees.
void SetAccessibleDecoration(QWidget* widget);

// Makes a one-column list drawn by an item view (a table view with one shown column) known to
// assistive technology as a list: focusable and focused like any control, with the setFocus
// action, and one list item per row, named by its shown text, selected when it is the current
// row.
void SetAccessibleList(QAbstractItemView* view);

// Gives a control whose face says nothing in words (an image, "…") a name for assistive
// technology and a hint, from a base text of the translation catalogue; both follow the
// language.
void SetAccessibleCaption(QWidget* control, QStringView baseText, bool withHint = true);

} // namespace mendora
