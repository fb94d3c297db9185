#pragma once

#include "data/connection.h"

#include <QByteArray>

namespace mendora::test {

// Turns the bare current schema back into the shape that the oldest desks created: no role
// mask (only the rights bits), no card numbers, no date of the last SMS and the misspelt
// deadline columns, no strong password hash, no stock movement journal, none of the indexes of
// the technician statistics, no SMS log. A null version leaves
// `administration` without a row.
inline void MakeOldDatabase(Connection& c, const QByteArray& recordedVersion)
{
    c.execute("ALTER TABLE workers DROP COLUMN userrole, DROP COLUMN strongpasswordhash");
    c.execute("ALTER TABLE clientsnames DROP COLUMN cardnumber");
    c.execute("ALTER TABLE maindatabase DROP COLUMN cardnumber, DROP COLUMN datelastsms,"
              " CHANGE COLUMN dateterm datetherm date NULL,"
              " CHANGE COLUMN timeterm timetherm time NULL");
    c.execute("ALTER TABLE mobilefaults CHANGE COLUMN dateterm datetherm date NULL,"
              " CHANGE COLUMN timeterm timetherm time NULL");
    c.execute("DROP TABLE stockmovements");
    c.execute("ALTER TABLE maindatabase DROP INDEX idfaults");
    c.execute("ALTER TABLE mobilefaults DROP INDEX dateissue");
    c.execute("ALTER TABLE mobileworks DROP INDEX jobberfaults");
    c.execute("ALTER TABLE mobilespareparts DROP INDEX jobberinstall");
    c.execute("DROP TABLE smslog");
    c.execute("DELETE FROM administration");
    if (!recordedVersion.isNull())
        c.execute("INSERT INTO administration (majorversion) VALUES (" + c.quote(recordedVersion) +
                  ')');
}

} // namespace mendora::test
