/*
 * Checks a template for placeholders the filling would mishandle, scanning each line from `$` to
 * `$` with the same PlaceholderNameEnd rule that FillPlaceholders uses and recording the line and
 * column of every problem, both counted from 1.
 */
#include "documents/template_check.h"

#include "documents/placeholders.h"

#include <QRegularExpression>

namespace mendora {

QList<TemplateProblem> CheckTemplate(const QString& text)
{
    QList<TemplateProblem> problems;
    // "\r\n" is tried first so a Windows break counts as one line, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineBreak);
    for (int number = 0; number < lines.size(); ++number) {
        const QString& line = lines[number];
        qsizetype from = 0;
        while (true) {
            const qsizetype dollar = line.indexOf(u'$', from);
            if (dollar < 0)
                break;
            const qsizetype end = PlaceholderNameEnd(line, dollar);
            if (end == dollar + 1) {
                // Only worth saying when a placeholder follows that will not be filled.
                const qsizetype next = line.indexOf(u'$', end);
                if (next >= 0 && PlaceholderNameEnd(line, next) > next + 1)
                    problems.append({TemplateProblem::LoneDollar, number + 1, int(dollar) + 1, {}});
                break;
            }
            const QString name = line.mid(dollar + 1, end - dollar - 1);
            if (!IsKnownPlaceholder(name)) {
                QString bare = name;
                // Trailing punctuation is stripped one character at a time until a known name
                // remains: "clientname)," becomes "clientname)" and then "clientname", a glued
                // case; if none remains, the name is unknown.
                while (!bare.isEmpty() && bare.back().isPunct() && !IsKnownPlaceholder(bare))
                    bare.chop(1);
                const bool glued = !bare.isEmpty() && bare != name && IsKnownPlaceholder(bare);
                problems.append(
                    {glued ? TemplateProblem::GluedPunctuation : TemplateProblem::UnknownName,
                     number + 1, int(dollar) + 1, name});
            }
            from = end;
        }
    }
    return problems;
}

} // namespace mendora
