#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace mendora {

namespace messages {
// What Enter in an empty IMEI box writes when the model is not known yet either.
inline constexpr QStringView UnknownImei = u"невідомий";
// The line of the cycle's notes that goes with the accessory "дані користувача". It keeps its
// old spelling ("данні"): it is data, written into the notes of stored cycles and found there
// again by its text when the box is cleared.
inline constexpr QStringView SaveUserDataNote = u"Зберегти данні користувача";
// The hint of the card's picker buttons.
inline constexpr QStringView PickerHint = u"PageDown - для виклику контекстного меню";
} // namespace messages

// The notes of a cycle with the user-data line wanted or not: when wanted and no line equals
// it (ignoring case) it is appended after a line break; when not wanted the first such line is
// removed with its break. Otherwise (and for the same answer twice) the notes come back
// unchanged. New breaks are CR LF, as the notes are stored; a lone LF counts as a break too,
// and the rest of the notes is kept as it stands.
QString NotesWithLine(const QString& notes, const QString& line, bool wanted);

// The card's messages above, for the catalogue.
QList<QStringView> OrderCardMessages();

} // namespace mendora
