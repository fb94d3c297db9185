#include "orders/order_card_entry.h"

namespace mendora {

QString NotesWithLine(const QString& notes, const QString& line, bool wanted)
{
    // The lines with where each starts and ends (without its break); the rest of the notes is
    // kept as it stands, old breaks included.
    qsizetype start = 0;
    qsizetype found = -1;
    qsizetype foundEnd = -1;
    while (start <= notes.size()) {
        qsizetype end = notes.indexOf(u'\n', start);
        if (end < 0)
            end = notes.size();
        const qsizetype textEnd = end > start && notes[end - 1] == u'\r' ? end - 1 : end;
        if (QStringView(notes).sliced(start, textEnd - start).compare(line, Qt::CaseInsensitive) ==
            0) {
            found = start;
            foundEnd = end;
            break;
        }
        start = end + 1;
    }
    if (wanted == (found >= 0))
        return notes;
    if (wanted) {
        const bool broken = notes.isEmpty() || notes.endsWith(u'\n');
        return notes + (broken ? QString() : QStringLiteral("\r\n")) + line;
    }
    // The line goes with its own break, or with the one before it when it is the last.
    QString rest = notes;
    if (foundEnd < notes.size())
        return rest.remove(found, foundEnd + 1 - found);
    qsizetype from = found;
    if (from > 0 && notes[from - 1] == u'\n')
        from -= from > 1 && notes[from - 2] == u'\r' ? 2 : 1;
    return rest.remove(from, notes.size() - from);
}

QList<QStringView> OrderCardMessages()
{
    return {messages::UnknownImei, messages::SaveUserDataNote, messages::PickerHint};
}

} // namespace mendora
