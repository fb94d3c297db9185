#pragma once

#include "data/connection_params.h"

#include <QString>
#include <QTextStream>

namespace mendora {

// What `mendora --report` asks: the report, the file format, the period of the orders'
// acceptance, the file, and for the technician report the technician's name.
struct ReportCommandOptions
{
    QString kind;   // general, client, technician, simplified (or 1 to 4)
    QString format; // pdf, xlsx, html
    QString from;   // YYYY-MM-DD
    QString to;
    QString output;
    QString technician;
};

// Writes the report of the orders accepted in the period into the file, without a window,
// printing its progress to `out`; the reason of a failure goes to `err`. Returns the exit
// code: 0 on success.
int RunReportCommand(const ConnectionParams& target, const ReportCommandOptions& options,
                     QTextStream& out, QTextStream& err);

} // namespace mendora
