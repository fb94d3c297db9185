/*
 * Adds or removes one line of an order's notes, matching it without regard to case, and lists the
 * messages the order card uses.
 */
#include "app/order_card_entry.h"

#include <QRegularExpression>

namespace mendora {

QString NotesWithLine(const QString& notes, const QString& line, bool wanted)
{
    static const QRegularExpression breaks(QStringLiteral("\r?\n"));
    QStringList lines = notes.split(breaks);
    // An empty text has no lines, not one empty line.
    if (notes.isEmpty())
        lines.clear();
    const qsizetype found = [&] {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].compare(line, Qt::CaseInsensitive) == 0)
                return i;
        }
        return qsizetype(-1);
    }();
    // Nothing changes when the line is already there and wanted, or absent and not wanted; the
    // text then comes back as given, with its own line breaks.
    if (wanted == (found >= 0))
        return notes;
    if (wanted && !lines.isEmpty() && lines.last().isEmpty())
        lines.last() = line; // the notes ended with a line break
    else if (wanted)
        lines.append(line);
    else
        lines.removeAt(found);
    // Only a changed text is rejoined, always with CRLF. For example, "a\nb" without "B" becomes
    // "a"; only the first matching line is removed.
    return lines.join(QStringLiteral("\r\n"));
}

QList<QStringView> OrderCardMessages()
{
    return {messages::UnknownImei, messages::SaveUserDataNote, messages::PickerHint,
            messages::AddedToCatalogue};
}

} // namespace mendora
