/*
 * Holds the templates editor's captions and messages as string views in the base language, and
 * TemplaroMessages lists them so the form can register them for translation. The %s markers are
 * filled in order by FormatMessage: UnknownName, for instance, takes the line number first and
 * then the placeholder name. A text added here must also be added to the list, because the form
 * registers only the listed texts.
 */
#pragma once

#include <QList>
#include <QStringView>

namespace mendora {

// The texts of the templates editor, in the base language; they pass through the catalogue.
namespace templaro_messages {

inline constexpr QStringView TemplateCaption = u"Шаблон";
inline constexpr QStringView OrderCaption = u"Замовлення №";
inline constexpr QStringView ShowOrder = u"Показати";
inline constexpr QStringView Save = u"Зберегти";
inline constexpr QStringView TextCaption = u"Текст HTML";
inline constexpr QStringView PlaceholdersCaption = u"Поля (Enter вставляє в текст)";
inline constexpr QStringView ProblemsCaption = u"Зауваження";
inline constexpr QStringView PreviewCaption = u"Заповнений документ";
inline constexpr QStringView FromExample = u"Приклад замовлення";
inline constexpr QStringView FromOrder = u"Замовлення № %s";
inline constexpr QStringView NotANumber = u"\"%s\" не є номером замовлення";
inline constexpr QStringView NoOrder = u"Замовлення № %s немає в базі даних";
inline constexpr QStringView CannotRead = u"Не вдалося прочитати шаблон %s";
inline constexpr QStringView CannotSave = u"Не вдалося зберегти шаблон %s: %s";
inline constexpr QStringView SaveChanges = u"Зберегти зміни в шаблоні %s?";
// The second %s follows a literal $, so the name is passed without its dollar sign.
inline constexpr QStringView UnknownName = u"Рядок %s: невідоме поле $%s буде видалене з документа";
inline constexpr QStringView GluedName =
    u"Рядок %s: $%s — після назви поля має стояти пробіл, < або &";
inline constexpr QStringView LoneDollar =
    u"Рядок %s: знак $ без назви зупиняє заповнення решти рядка";
inline constexpr QStringView NoDatabase = u"Без бази даних: показано приклад замовлення";

} // namespace templaro_messages

// The form registers each of these texts and the placeholder meanings with its TextRegistration
// before they are translated for display.
inline const QList<QStringView>& TemplaroMessages()
{
    using namespace templaro_messages;
    // Built once, on the first call; the views point into string literals, which last for the
    // whole program.
    static const QList<QStringView> texts = {
        TemplateCaption,     OrderCaption,    ShowOrder,      Save,        TextCaption,
        PlaceholdersCaption, ProblemsCaption, PreviewCaption, FromExample, FromOrder,
        NotANumber,          NoOrder,         CannotRead,     CannotSave,  SaveChanges,
        UnknownName,         GluedName,       LoneDollar,     NoDatabase};
    return texts;
}

} // namespace mendora
