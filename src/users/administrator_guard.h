#pragma once

#include <functional>
#include <optional>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringView>

namespace mendora {

class Connection;
class Dataset;

namespace administrator_guard_messages {

// In the base language; it passes through the catalogue before it is shown.
inline constexpr QStringView LastAdministrator =
    u"Це останній активний повний адміністратор. Його не можна видалити, вимкнути або "
    u"позбавити прав адміністратора: тоді ніхто не зміг би керувати користувачами. Спершу "
    u"надайте ці права іншому користувачу.";

} // namespace administrator_guard_messages

// True when the stored user `id` is an active full administrator and no other active user is
// one. Database errors are thrown.
bool IsLastFullAdministrator(Connection& connection, qint64 id);

// True when deleting the current row of `workers` (removing), or posting its edit, would take
// away the last active full administrator: the row as stored is that administrator and the
// edit leaves it inactive or without the full administrator role. A new row never does.
bool TakesAwayLastAdministrator(Dataset& workers, bool removing);

// Keeps at least one active full administrator among the users of `workers`: when an edit
// that is being posted would take the last one away, the row's role and active flag are put
// back to their stored values before the post writes (the rest of the edit goes as it is) and
// `refused` is told the translated reason; deleting that user throws DatabaseError with the
// reason before anything is deleted. Two desks demoting the last two administrators at once
// both pass the check before their writes; after its write each one counts again, and the
// one that finds none left gives its user the role back (and `refused` is told).
class TAdministratorGuard : public QObject
{
    Q_OBJECT

public:
    TAdministratorGuard(Dataset& workers, std::function<void(const QString&)> refused,
                        QObject* parent = nullptr);

    // The translated reason of a refusal.
    static QString Reason();

private:
    // An administrator whose edit takes the role or the flag away, as stored before it.
    struct Demoted
    {
        qint64 id = 0;
        QByteArray role;
        QByteArray active;
    };

    QPointer<Dataset> m_workers;
    std::function<void(const QString&)> m_refused;
    std::optional<Demoted> m_demoted;
};

} // namespace mendora
