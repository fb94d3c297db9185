#pragma once

#include "data/connection_params.h"

#include <QString>
#include <QTextStream>

namespace mendora {

// `mendora --document N --order DOCNUM --pdf FILE`: writes document N (1 to 4) of the order
// with that number as PDF without a window, from the templates and company file of
// `programFolder`. It needs the application object of a window program (the web engine lays
// the document out) but shows nothing. Progress goes to `out`, the reason of a failure to
// `err`; returns the exit code, 0 when the file was written.
int RunDocumentCommand(const ConnectionParams& target, int number, qint64 documentNumber,
                       const QString& pdfFile, const QString& programFolder, QTextStream& out,
                       QTextStream& err);

} // namespace mendora
