#pragma once

#include "documents/company_file.h"

#include <functional>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringView>

namespace mendora {

struct DocumentData;

// What a document is filled with besides the order: the service centre's details, the user's
// formats, the moment of filling and where the template's pictures are.
struct DocumentContext
{
    CompanyInformation company;
    QLocale locale;
    QDateTime now = QDateTime::currentDateTime();
    QString templatesFolder;
};

// The placeholders a template may hold (without the `$`), with what each becomes, in the base
// language.
struct PlaceholderInfo
{
    QStringView name;
    QStringView meaning;
};
const QList<PlaceholderInfo>& Placeholders();
bool IsKnownPlaceholder(const QString& name);

// Where the name of a placeholder whose `$` stands at `dollar` ends: at the first space, `<`
// or `&` after it, or at the end of the line.
qsizetype PlaceholderNameEnd(QStringView line, qsizetype dollar);

// The text of a value for an HTML document: `&`, `<`, `>` and `"` as entities.
QString EscapeHtml(QStringView text);

// The HTML a placeholder becomes (name in any case); empty for an unknown name and for
// columns of a list that is closed.
QString PlaceholderValue(const QString& name, const DocumentData& data,
                         const DocumentContext& context);

// One template line with its placeholders replaced, left to right: the scan goes on after
// each inserted value (a value is never read as a placeholder) and ends at a `$` without a
// name. `valueOf` gets the name in lower case.
void FillPlaceholders(QString& line, const std::function<QString(const QString&)>& valueOf);

// The line's first picture (`img src="…"`) taken from the templates folder: its value, and
// every other occurrence of it in the line, becomes the picture's file address there. A value
// that leaves the folder or names another place (a web address) is emptied instead.
void RewriteImageReference(QString& line, const QString& templatesFolder);

} // namespace mendora
