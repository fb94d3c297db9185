#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

namespace mendora {

class TLocales;

// How far a moment (a deadline) is from now, in the largest whole unit: "3 дн.", "5 год.",
// "40 хв.", or "Завершено" under a minute. The distance counts either way, so a deadline
// two days past reads "2 дн." too (IsOverdue tells it apart). The units pass through the
// translation catalogue.
QString TimeLeftText(const QDateTime& moment, const QDateTime& now);
// Whether the moment has passed.
bool IsOverdue(const QDateTime& moment, const QDateTime& now);

// The units above, in the base language, and their registration with the catalogue.
namespace time_left {
inline constexpr QStringView Days = u"дн.";
inline constexpr QStringView Hours = u"год.";
inline constexpr QStringView Minutes = u"хв.";
inline constexpr QStringView Finished = u"Завершено";
} // namespace time_left
const QList<QStringView>& TimeLeftTexts();
void RegisterTimeLeftTexts(TLocales& locales);

} // namespace mendora
