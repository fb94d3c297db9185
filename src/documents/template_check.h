#pragma once

#include <QList>
#include <QString>

namespace mendora {

// What a template's author is told about its placeholders, read the way the filling reads
// them: names the documents do not know (removed when filled), a known name with punctuation
// glued to it ("$clientname," reads as the unknown name "clientname,"), and a `$` without a
// name that leaves placeholders after it on its line unfilled.
struct TemplateProblem
{
    enum Kind
    {
        UnknownName,
        GluedPunctuation,
        LoneDollar
    };
    Kind kind;
    int line;   // from 1
    int column; // of the `$`, from 1
    QString name;
};

QList<TemplateProblem> CheckTemplate(const QString& text);

} // namespace mendora
