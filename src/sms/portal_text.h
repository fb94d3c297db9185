#pragma once

#include "sms/short_message.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>

// What the sender reads from the portal's answers and how it writes its requests.
namespace mendora::portal {

// The text after the first occurrence of `start`, up to (not including) the first of the
// `stops` characters; empty when `start` does not occur.
QByteArray textAfter(const QByteArray& text, const QByteArray& start, const QByteArray& stops);

// The value of the last header `name` (compared without regard to case) in a block of
// response headers, up to the line end; empty when there is none.
QByteArray lastHeader(const QByteArray& headers, const QByteArray& name);

// The value of the first "Set-Cookie" header for the cookie `name`, up to ";".
QByteArray setCookieValue(const QByteArray& headers, const QByteArray& name);

// A redirection target made ready to follow: the explicit port 80 removed (the portal names
// it for its https addresses), a target relative to `current` made absolute, and an http
// address asked over https, so that no ticket or cookie ever travels in clear.
QByteArray followableLocation(const QByteArray& location, const QByteArray& current);

// The balances of a page: the balance after "<strong>", available and reserved after the
// first and second "</legend><p><h5>&nbsp;&nbsp;", each up to a space. A value is read with
// `locale`'s decimal separator in place of "." and taken only when it is a number; the
// others keep what `into` held.
void readBalances(const QByteArray& page, TSmsBalances& into, const QLocale& locale = QLocale());

// ASCII letters and digits kept, every other byte of the UTF-8 text as %XX (upper case).
QByteArray percentEncodeKeepingAlnum(const QString& text);
// A value of a URL query or an urlencoded form (only the unreserved characters kept).
QByteArray urlEncoded(const QString& text);
// A string of a GWT-RPC request: the separator and the escape character escaped.
QByteArray gwtString(const QString& text);

struct MultipartPart
{
    QByteArray name;
    QByteArray value;
    bool isFile = false; // an empty file part (filename="", application/octet-stream)
};

inline constexpr char MultipartBoundary[] = "---------------------------7dd26133110280";
QByteArray multipartContentType();
QByteArray multipartBody(const QList<MultipartPart>& parts);

// The mailing's confirmation: the text between <div class="message"/> and </div>.
bool mailingStarted(const QByteArray& page);

} // namespace mendora::portal
