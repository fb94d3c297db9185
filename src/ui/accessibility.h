#pragma once

#include <QAccessible>
#include <QStringView>

class QWidget;

namespace mendora {

// Makes the kit's painted controls known to assistive technology (screen readers, the
// desktop's accessibility bus, GUI test tools): skinned buttons are buttons with their caption
// or purpose as name and a press action; image tabs are page tabs with the selected state
// and a press action; tab bars are page tab lists; the title strip's images are buttons named
// by their purpose; the message text is static text; the program's top-level windows are
// frames named by their title. Safe to call more than once; the kit's controls call it.
void InstallAccessibility();

// The dynamic property through which a plain widget states its accessible role
// (a QAccessible::Role), for panels that the kit turns into controls.
inline constexpr char AccessibleRoleProperty[] = "accessibleRole";
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);

// Gives a control whose face says nothing in words (an image, "…") a name for assistive
// technology and a hint, from a base text of the translation catalogue; both follow the
// language.
void SetAccessibleCaption(QWidget* control, QStringView baseText, bool withHint = true);

} // namespace mendora
