#pragma once

#include "ui/skin_image_list.h"

#include <QIcon>

namespace mendora::skin {

// The program's icon for the desktop (task bar, window switcher), from its vector image.
QIcon ProgramIcon();

// Images of a style-3 skinned button: 0–2 the left cap, middle and right cap when up,
// 3–5 the same when pressed.
const TSkinImageList& CommandButtonImages(); // blue windows: the main window, dialogs
const TSkinImageList& LoginButtonImages();   // the login window's silver button

// Images of a style-1 skinned button (the drop-down arrows of the order buttons): image 0 up,
// image 3 pressed.
const TSkinImageList& DropDownButtonImages();

// The title strip: left cap, stretched middle, right cap, the program's icon, and the close,
// minimise, maximise and restore images.
enum TitleImage
{
    TitleLeft = 0,
    TitleMiddle,
    TitleRight,
    TitleIcon,
    TitleClose,
    TitleMinimise,
    TitleMaximise,
    TitleRestore
};
const TSkinImageList& TitleStripImages();

// Tab images by icon number: image icon × 3 + part (0 left cap, 1 middle, 2 right cap).
// Each icon number has its own colour so that a tab shows what it lists.
inline constexpr int TabIconCount = 8;
const TSkinImageList& ActiveTabImages();
const TSkinImageList& InactiveTabImages();
// The shared list of the numbered tab strips: 0–2 the active tab, 3–5 an inactive one.
const TSkinImageList& TabStripImages();

// Order state icons: accepted, in repair, completed, issued, on credit.
enum StateIcon
{
    StateAccepted = 0,
    StateInRepair,
    StateCompleted,
    StateIssued,
    StateOnCredit
};
const TSkinImageList& StateIcons();

// Order flag icons.
enum FlagIcon
{
    FlagPartsNeeded = 0,
    FlagPartsOrdered,
    FlagPartsInStock,
    FlagGuarantee,
    FlagNewCost,
    FlagNotDone,
    FlagRefused,
    FlagOverpaid
};
const TSkinImageList& FlagIcons();

} // namespace mendora::skin
