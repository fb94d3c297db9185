#pragma once

#include <functional>
#include <optional>
#include <QObject>
#include <QString>

class QLineEdit;

namespace mendora {

// Type-ahead in a box: after a key that adds text (not Backspace or Delete), `find` is asked
// for the whole value that begins with the box's text; the rest of it is appended and
// selected, so that further typing replaces it. Enter on a completed box takes it as it
// stands (the panel that holds the box handles that key).
class BoxTypeAhead : public QObject
{
    Q_OBJECT

public:
    using Find = std::function<std::optional<QString>(const QString& typed)>;

    BoxTypeAhead(QLineEdit* box, Find find);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void edited(const QString& text);

    QLineEdit* m_box;
    Find m_find;
    bool m_allowed = false;
    bool m_completing = false;
};

} // namespace mendora
