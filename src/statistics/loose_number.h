#pragma once

#include "data/money.h"

#include <QStringView>

namespace mendora {

// An amount as a text of the server or of a report may write it in any locale ("1234.50",
// "1234,50", "1234"): its digits in order, the first character between digits that is not a
// digit taken for the decimal separator and every later one dropped, a leading minus kept.
// More than two decimals are rounded to the kopeck, ties to even. A text without digits
// gives 0.
Money ParseLooseNumber(QStringView text);

} // namespace mendora
