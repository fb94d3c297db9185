#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QWidget>

namespace mendora {

// Lays `text` out in `font` as the message dialog shows it: broken at word boundaries within
// `limit` pixels, tabs expanded, line breaks kept. A text that had to be broken fills the whole
// limit, so the dialog widens to it.
QSize MeasureWrappedText(const QFont& font, const QString& text, int limit);

// A transparent text box that draws its text exactly as MeasureWrappedText laid it out.
class TWrappedText : public QWidget
{
    Q_OBJECT

public:
    explicit TWrappedText(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    // The text and the width it was measured in.
    void setText(const QString& text, int textWidth);
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    int m_textWidth = 0;
    QColor m_color;
};

} // namespace mendora
