#pragma once

#include <QStringView>

namespace mendora {

// The texts of the order list that its core code composes; the list page registers them.
namespace messages {

// The status line after a query of the list: the time, then the whole seconds it took.
inline constexpr QStringView QueryTook = u"Запит виконано за: %d сек.";
// A filter box that holds no document number or no amount.
inline constexpr QStringView NotADocumentNumber = u"\"%s\" не є номером документа";
inline constexpr QStringView NotAnAmount = u"\"%s\" не є сумою";

} // namespace messages

} // namespace mendora
