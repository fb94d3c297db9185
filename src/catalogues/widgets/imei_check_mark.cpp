/*
 * A label that shows a translated warning while a followed line edit's text fails the IMEI
 * check-digit test, and hides itself otherwise. follow re-runs judge on each text change.
 */
#include "catalogues/widgets/imei_check_mark.h"

#include "catalogues/imei_identification.h"
#include "locale/locales.h"
#include "locale/text_registration.h"
#include "ui/skin_palette.h"

#include <QLineEdit>

namespace mendora {

ImeiCheckMark::ImeiCheckMark(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("ImeiCheckMark"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, skin::FocusGrey);
    setPalette(palette);
    const auto translate = [this] {
        setText(Locales().TranslateMessage(messages::ImeiCheckDigitWrong));
    };
    // The text is set now and again on every language change.
    TextRegistration().message(messages::ImeiCheckDigitWrong).onLanguageChange(this, translate);
    translate();
    // The label stays hidden until judge first runs.
    hide();
}

void ImeiCheckMark::follow(QLineEdit* box)
{
    connect(box, &QLineEdit::textChanged, this, &ImeiCheckMark::judge);
    judge(box->text());
}

void ImeiCheckMark::judge(const QString& imei)
{
    m_imei = imei;
    setVisible(ImeiCheckDigitFails(imei));
}

} // namespace mendora
