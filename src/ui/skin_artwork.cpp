/*
 * Paints the program's skin images in code, covering command buttons, the title strip, tabs and
 * icons. Each image is a painter callback added to a TSkinImageList together with its size.
 * Stretchable images come as a left cap, a one-pixel middle and a right cap, and drawPart cuts all
 * three from one body so the stretched middle shows no seams. Each public getter builds its list
 * in a function-local static on its first call and returns it by reference. Glyph icons are drawn
 * on a 16 × 16 grid scaled to the target rectangle.
 */
#include "ui/skin_artwork.h"

#include "ui/skin_palette.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace mendora::skin {

namespace {

// Which piece of a three-piece image is drawn; it decides which sides the body extends past.
enum class Part
{
    Left,
    Middle,
    Right
};

// Caps and middles are cut from one body: the body is drawn past the sides that join
// another part and clipped to the part's own rectangle, so the pieces meet seamlessly
// however far the middle is stretched.
template <typename BodyPainter>
void drawPart(QPainter& painter, const QRectF& target, Part part, BodyPainter body)
{
    // The body runs 64 px past each side that joins another piece, so its rounded corners and edge
    // lines fall outside the clip there. For a 6 px left cap, the body spans 70 px and its
    // right-hand corners are clipped away.
    constexpr qreal overhang = 64;
    QRectF whole = target;
    if (part != Part::Left)
        whole.setLeft(target.left() - overhang);
    if (part != Part::Right)
        whole.setRight(target.right() + overhang);
    // IntersectClip narrows any clip the caller already set instead of replacing it. The clip
    // stays set after this returns.
    painter.setClipRect(target, Qt::IntersectClip);
    body(painter, whole);
}

// Builds a top-to-bottom gradient over `r` from (position, colour) stops, where positions run from
// 0 at the top to 1 at the bottom.
QLinearGradient vertical(const QRectF& r, std::initializer_list<std::pair<qreal, QColor>> stops)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    for (const auto& [at, colour] : stops)
        g.setColorAt(at, colour);
    return g;
}

// The colours of one button state: four gradient stops from top to bottom, then the outline, then
// the gloss line.
struct ButtonLook
{
    QColor top, upperMiddle, lowerMiddle, bottom, border, shine;
};

void drawButtonBody(QPainter& p, const QRectF& whole, const ButtonLook& look)
{
    // A pixel of air at either end keeps buttons placed side by side apart.
    const QRectF r = whole.adjusted(1.5, 0.5, -1.5, -0.5);
    p.setPen(QPen(look.border, 1));
    // The stops at 0.48 and 0.52 are close together, giving a near-hard step at mid-height between
    // the upper and lower halves.
    p.setBrush(vertical(
        r, {{0, look.top}, {0.48, look.upperMiddle}, {0.52, look.lowerMiddle}, {1, look.bottom}}));
    p.drawRoundedRect(r, 4, 4);
    // A thin light line under the top edge gives the surface its gloss.
    p.setPen(QPen(look.shine, 1));
    p.drawLine(QPointF(r.left() + 3, r.top() + 1), QPointF(r.right() - 3, r.top() + 1));
}

// Adds six images: the up state's left, middle and right, then the down state's three. So an index
// is state × 3 + part; for example, the down middle is 4.
TSkinImageList makeCommandButtons(const ButtonLook& up, const ButtonLook& down)
{
    TSkinImageList list;
    constexpr int height = 23;
    constexpr int capWidth = 6;
    // Each lambda copies `look` and `part`. The initializer list holds copies of `up` and `down`
    // that end with the loop, so capturing them by reference would dangle.
    for (const ButtonLook& look : {up, down}) {
        // The caps are 6 px wide with a 1 px middle meant to be stretched. All are 23 px high, the
        // same height as the message dialog's buttons.
        const QSize sizes[] = {{capWidth, height}, {1, height}, {capWidth, height}};
        const Part parts[] = {Part::Left, Part::Middle, Part::Right};
        for (int i = 0; i < 3; ++i) {
            const Part part = parts[i];
            list.add(sizes[i], [look, part](QPainter& p, const QRectF& target) {
                drawPart(p, target, part, [&look](QPainter& q, const QRectF& whole) {
                    drawButtonBody(q, whole, look);
                });
            });
        }
    }
    return list;
}

// Up and down looks for the blue command buttons and the silver login buttons. The down looks give
// the gloss line a lower alpha: 60, against 200 or 220 when up.
const ButtonLook BlueUp{QColor(0xFF, 0xFF, 0xFF), QColor(0xEE, 0xF4, 0xFE),
                        QColor(0xDA, 0xE6, 0xFC), QColor(0xC4, 0xD7, 0xFA),
                        QColor(0x0C, 0x33, 0x8C), QColor(255, 255, 255, 200)};
const ButtonLook BlueDown{QColor(0xB4, 0xCA, 0xF4), QColor(0xC8, 0xD9, 0xF8),
                          QColor(0xD2, 0xE0, 0xFA), QColor(0xE6, 0xEE, 0xFD),
                          QColor(0x08, 0x26, 0x6E), QColor(255, 255, 255, 60)};
const ButtonLook SilverUp{QColor(0xFC, 0xFC, 0xFD), QColor(0xEC, 0xEE, 0xF1),
                          QColor(0xDD, 0xE1, 0xE6), QColor(0xC9, 0xCF, 0xD7),
                          QColor(0x4A, 0x52, 0x60), QColor(255, 255, 255, 220)};
const ButtonLook SilverDown{QColor(0xBF, 0xC5, 0xCE), QColor(0xCE, 0xD3, 0xDA),
                            QColor(0xD6, 0xDA, 0xE0), QColor(0xE8, 0xEB, 0xEF),
                            QColor(0x3A, 0x41, 0x4D), QColor(255, 255, 255, 60)};

// Draws a filled triangle pointing down, 7 px wide and 4 px tall, around the centre of `r`.
void drawDownArrow(QPainter& p, const QRectF& r, const QColor& colour)
{
    const QPointF c = r.center();
    QPainterPath arrow;
    arrow.moveTo(c.x() - 3.5, c.y() - 1.5);
    arrow.lineTo(c.x() + 3.5, c.y() - 1.5);
    arrow.lineTo(c.x(), c.y() + 2.5);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(arrow);
}

// Title strip.
void drawTitleBody(QPainter& p, const QRectF& whole)
{
    p.setPen(Qt::NoPen);
    p.setBrush(
        vertical(whole, {{0, TitleNavyLight}, {0.55, QColor(0x12, 0x3C, 0x9C)}, {1, TitleNavy}}));
    p.drawRect(whole);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.drawLine(QPointF(whole.left(), whole.top() + 0.5), QPointF(whole.right(), whole.top() + 0.5));
    p.setPen(QPen(FrameNavy, 1));
    p.drawLine(QPointF(whole.left(), whole.bottom() - 0.5),
               QPointF(whole.right(), whole.bottom() - 0.5));
    // The final outline frames the whole body. After drawPart clips it, the caps keep their outer
    // edge and the middle shows only the top and bottom lines.
    p.setPen(QPen(FrameNavy, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(whole.adjusted(0.5, 0.5, -0.5, -0.5));
}

// Caption buttons stand in the middle of an image as high as the strip.
void drawCaptionButton(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom)
{
    // Inset by 3.5 px at top and bottom, so in a 22 px high image the button is 15 px tall and
    // vertically centred.
    const QRectF body = r.adjusted(1.5, 3.5, -1.5, -3.5);
    p.setPen(QPen(QColor(0x04, 0x16, 0x40), 1));
    p.setBrush(vertical(body, {{0, top}, {1, bottom}}));
    p.drawRoundedRect(body, 3, 3);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.drawLine(QPointF(body.left() + 2, body.top() + 1), QPointF(body.right() - 2, body.top() + 1));
}

// A white pen with round caps and joins, used for the line glyphs; its width defaults to 1.6 px.
QPen glyphPen(qreal width = 1.6)
{
    return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The list holds the strip's left cap, middle and right cap at indices 0 to 2, the icon at 3, and
// the four caption buttons at 4 to 7.
TSkinImageList makeTitleStrip()
{
    TSkinImageList list;
    list.add({4, 22},
             [](QPainter& p, const QRectF& t) { drawPart(p, t, Part::Left, drawTitleBody); });
    list.add({1, 22},
             [](QPainter& p, const QRectF& t) { drawPart(p, t, Part::Middle, drawTitleBody); });
    list.add({4, 22},
             [](QPainter& p, const QRectF& t) { drawPart(p, t, Part::Right, drawTitleBody); });
    // The program's icon, from its vector image; a plain drawing of it if that is missing.
    list.add({16, 16}, [](QPainter& p, const QRectF& t) {
        // The renderer is loaded on the first paint and kept for every later one. If it is not
        // valid, the fallback drawing below is used.
        static QSvgRenderer logo(QStringLiteral(":/skin/mendora.svg"));
        if (logo.isValid()) {
            logo.render(&p, t);
            return;
        }
        // The fallback is drawn on a 16 × 16 grid, which translate and scale map onto `t`; a 32 px
        // target doubles every coordinate. The transform is left in place on the painter.
        const qreal s = t.width() / 16.0;
        p.translate(t.topLeft());
        p.scale(s, t.height() / 16.0);
        p.setPen(QPen(QColor(0x04, 0x16, 0x40), 1));
        p.setBrush(vertical(QRectF(3, 0.5, 10, 15),
                            {{0, QColor(0xF4, 0xF8, 0xFF)}, {1, QColor(0xB8, 0xCD, 0xF5)}}));
        p.drawRoundedRect(QRectF(3.5, 0.5, 9, 15), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(WindowBlue);
        p.drawRect(QRectF(5, 2.5, 6, 9));
        p.setBrush(QColor(0xF5, 0xA6, 0x23));
        p.drawEllipse(QPointF(8, 13.4), 1, 1);
        p.setPen(QPen(Qt::white, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(6.2, 7), QPointF(7.6, 8.5), QPointF(9.9, 5.2)}));
    });
    // Close, minimise, maximise and restore.
    const QSize captionButton(20, 22);
    list.add(captionButton, [](QPainter& p, const QRectF& t) {
        drawCaptionButton(p, t, QColor(0xE8, 0x6A, 0x5C), QColor(0xB8, 0x2A, 0x1E));
        p.setPen(glyphPen());
        const QPointF c = t.center();
        p.drawLine(c + QPointF(-3, -3), c + QPointF(3, 3));
        p.drawLine(c + QPointF(-3, 3), c + QPointF(3, -3));
    });
    list.add(captionButton, [](QPainter& p, const QRectF& t) {
        drawCaptionButton(p, t, TitleNavyLight.lighter(130), TitleNavy);
        p.setPen(glyphPen());
        const QPointF c = t.center();
        p.drawLine(c + QPointF(-3.5, 3), c + QPointF(3.5, 3));
    });
    list.add(captionButton, [](QPainter& p, const QRectF& t) {
        drawCaptionButton(p, t, TitleNavyLight.lighter(130), TitleNavy);
        p.setPen(glyphPen(1.3));
        p.setBrush(Qt::NoBrush);
        const QPointF c = t.center();
        // The maximise glyph is one box, 7 by 6.5 units. The restore glyph below draws a smaller
        // box with a second box's outline showing behind it at the top right.
        p.drawRect(QRectF(c + QPointF(-3.5, -3), c + QPointF(3.5, 3.5)));
    });
    list.add(captionButton, [](QPainter& p, const QRectF& t) {
        drawCaptionButton(p, t, TitleNavyLight.lighter(130), TitleNavy);
        p.setPen(glyphPen(1.2));
        p.setBrush(Qt::NoBrush);
        const QPointF c = t.center();
        p.drawRect(QRectF(c + QPointF(-4, -1), c + QPointF(1.5, 4)));
        p.drawPolyline(
            QPolygonF({c + QPointF(-1.5, -1), c + QPointF(-1.5, -3.5), c + QPointF(4, -3.5),
                       c + QPointF(4, 1.5), c + QPointF(1.5, 1.5)}));
    });
    return list;
}

// Tabs: one colour per icon number.
const QColor TabColours[TabIconCount] = {
    QColor(0x19, 0x5B, 0xF5), // all
    QColor(0x16, 0x8C, 0xD4), // accepted, not done
    QColor(0xE0, 0x86, 0x0F), // in repair, waiting for agreement
    QColor(0x2B, 0x9A, 0x4C), // completed
    QColor(0x5B, 0x6B, 0x84), // issued, refused
    QColor(0x77, 0x4B, 0xCF), // guarantee
    QColor(0xCF, 0x36, 0x36), // on credit, parts
    QColor(0xC0, 0x1A, 0x62), // urgent
};

// Builds the tab outline from the bottom left up, across and down to the bottom right, and never
// closes it, so no line is stroked along the base. Quadratic curves round the two top corners with
// a 5 px reach.
void drawTabBody(QPainter& p, const QRectF& whole, const QColor& colour, bool active)
{
    // The bottom is not inset, so the tab's sides run down to the image's bottom edge.
    const QRectF r = whole.adjusted(0.5, 0.5, -0.5, 0);
    QPainterPath shape;
    constexpr qreal radius = 5;
    shape.moveTo(r.bottomLeft());
    shape.lineTo(r.left(), r.top() + radius);
    shape.quadTo(r.topLeft(), QPointF(r.left() + radius, r.top()));
    shape.lineTo(r.right() - radius, r.top());
    shape.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
    shape.lineTo(r.bottomRight());
    // An active tab is filled in its own colour with a darker outline and a gloss line. An
    // inactive tab is pale, with its colour only as a band.
    if (active) {
        p.setPen(QPen(colour.darker(160), 1));
        p.setBrush(vertical(r, {{0, colour.lighter(135)}, {0.5, colour}, {1, colour.darker(115)}}));
        p.drawPath(shape);
        p.setPen(QPen(QColor(255, 255, 255, 110), 1));
        p.drawLine(QPointF(r.left() + radius, r.top() + 1),
                   QPointF(r.right() - radius, r.top() + 1));
    } else {
        p.setPen(QPen(QColor(0x8F, 0xA9, 0xE0), 1));
        p.setBrush(vertical(r, {{0, QColor(0xF6, 0xF8, 0xFE)}, {1, QColor(0xD3, 0xDF, 0xF7)}}));
        p.drawPath(shape);
        // The tab's colour as a band along its top.
        p.save();
        p.setClipPath(shape, Qt::IntersectClip);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRect(QRectF(r.left(), r.top(), r.width(), 3));
        p.restore();
    }
}

// Adds three images per icon number, so icon n's left, middle and right are at 3n, 3n + 1 and 3n +
// 2; icon 2's middle is 7. `icons` must not exceed TabIconCount, the length of TabColours.
TSkinImageList makeTabs(bool active, int icons)
{
    TSkinImageList list;
    constexpr int height = 22;
    for (int icon = 0; icon < icons; ++icon) {
        const QColor colour = TabColours[icon];
        const Part parts[] = {Part::Left, Part::Middle, Part::Right};
        const QSize sizes[] = {{7, height}, {1, height}, {7, height}};
        for (int i = 0; i < 3; ++i) {
            const Part part = parts[i];
            list.add(sizes[i], [colour, part, active](QPainter& p, const QRectF& t) {
                drawPart(p, t, part, [&](QPainter& q, const QRectF& whole) {
                    drawTabBody(q, whole, colour, active);
                });
            });
        }
    }
    return list;
}

// Icons: a round badge for a state, a rounded square for a flag, each with a white glyph.
void drawBadge(QPainter& p, const QRectF& t, const QColor& colour, bool round)
{
    // Inset by half a pixel so the 1 px outline stays inside `t` and falls on pixel centres.
    const QRectF r = t.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(vertical(r, {{0, colour.lighter(140)}, {1, colour.darker(110)}}));
    if (round)
        p.drawEllipse(r);
    else
        p.drawRoundedRect(r, 3.5, 3.5);
}

// Draws a bold white character centred in `t` at the given pixel size, for glyphs that are text
// rather than lines.
void drawGlyphText(QPainter& p, const QRectF& t, const QString& text, int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(t, Qt::AlignCenter, text);
}

// Glyphs are drawn on a 16 × 16 grid scaled to the target.
template <typename Glyph> TSkinImageList::TImagePainter icon(QColor colour, bool round, Glyph glyph)
{
    // The returned painter holds copies of `colour`, `round` and `glyph`. The badge is drawn in
    // target coordinates first; then the grid is mapped onto `t`, so on a 32 × 32 target each
    // glyph is drawn twice as large.
    return [colour, round, glyph](QPainter& p, const QRectF& t) {
        drawBadge(p, t, colour, round);
        p.translate(t.topLeft());
        p.scale(t.width() / 16.0, t.height() / 16.0);
        p.setPen(glyphPen());
        p.setBrush(Qt::NoBrush);
        glyph(p);
    };
}

// Adds five round badges. Indices 0 to 4 take tab colours 1, 2, 3, 4 and 6, so each state icon
// matches its tab.
TSkinImageList makeStateIcons()
{
    TSkinImageList list;
    const QSize size(16, 16);
    list.add(
        size, icon(TabColours[1], true, [](QPainter& p) { // accepted: into the tray
            p.drawLine(QPointF(8, 3.5), QPointF(8, 9));
            p.drawPolyline(QPolygonF({QPointF(5.5, 6.8), QPointF(8, 9.3), QPointF(10.5, 6.8)}));
            p.drawPolyline(
                QPolygonF({QPointF(4, 9.5), QPointF(4, 12), QPointF(12, 12), QPointF(12, 9.5)}));
        }));
    list.add(size, icon(TabColours[2], true, [](QPainter& p) { // in repair: a wrench
                 p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
                 p.drawLine(QPointF(5, 11), QPointF(9, 7));
                 p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
                 // Qt arc angles are in sixteenths of a degree. The open jaw starts at 200° and
                 // sweeps 250°.
                 p.drawArc(QRectF(8, 3.5, 5, 5), 200 * 16, 250 * 16);
             }));
    list.add(
        size, icon(TabColours[3], true, [](QPainter& p) { // completed: a check mark
            p.setPen(glyphPen(2));
            p.drawPolyline(QPolygonF({QPointF(4.5, 8.3), QPointF(7, 10.8), QPointF(11.5, 5.5)}));
        }));
    list.add(
        size, icon(TabColours[4], true, [](QPainter& p) { // issued: out to the client
            p.drawLine(QPointF(4, 8), QPointF(11, 8));
            p.drawPolyline(QPolygonF({QPointF(8.3, 5.2), QPointF(11.2, 8), QPointF(8.3, 10.8)}));
        }));
    list.add(size, icon(TabColours[6], true, [](QPainter& p) { // on credit: money owed
                 drawGlyphText(p, QRectF(0, 0, 16, 16.5), QStringLiteral("₴"), 11);
             }));
    return list;
}

// Adds eight square flag badges. The first three share the gear glyph and differ only in colour.
TSkinImageList makeFlagIcons()
{
    TSkinImageList list;
    const QSize size(16, 16);
    const auto gear = [](QPainter& p) {
        p.setPen(QPen(Qt::white, 1.4));
        p.drawEllipse(QPointF(8, 8), 2.6, 2.6);
        // Draws eight teeth, one every 45°. Each tooth is drawn pointing up after moving the
        // origin to the centre and rotating. save and restore undo that transform before the next
        // tooth.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(8, 8);
            p.rotate(45.0 * i);
            p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(0, -3.4), QPointF(0, -5.4));
            p.restore();
        }
    };
    list.add(size, icon(TabColours[6], false, gear)); // parts needed
    list.add(size, icon(TabColours[2], false, gear)); // parts ordered
    list.add(size, icon(TabColours[3], false, gear)); // parts in stock
    list.add(
        size, icon(TabColours[5], false, [](QPainter& p) { // guarantee: a shield
            QPainterPath shield;
            shield.moveTo(8, 3);
            shield.lineTo(12, 4.5);
            shield.cubicTo(12, 9, 10.5, 11.5, 8, 13);
            shield.cubicTo(5.5, 11.5, 4, 9, 4, 4.5);
            shield.closeSubpath();
            p.setPen(QPen(Qt::white, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(shield);
            p.drawPolyline(QPolygonF({QPointF(6.3, 7.8), QPointF(7.6, 9.1), QPointF(9.8, 6.5)}));
        }));
    list.add(size, icon(TabColours[2], false, [](QPainter& p) { // new cost to agree
                 drawGlyphText(p, QRectF(0, 0, 16, 16.5), QStringLiteral("₴?"), 8);
             }));
    list.add(size, icon(TabColours[4], false, [](QPainter& p) { // repair not done
                 p.setPen(glyphPen(1.8));
                 p.drawLine(QPointF(5, 5), QPointF(11, 11));
                 p.drawLine(QPointF(5, 11), QPointF(11, 5));
             }));
    list.add(size, icon(TabColours[6], false, [](QPainter& p) { // client refused
                 p.setPen(QPen(Qt::white, 1.4));
                 p.drawEllipse(QPointF(8, 8), 4.3, 4.3);
                 p.drawLine(QPointF(5, 11), QPointF(11, 5));
             }));
    list.add(size, icon(TabColours[3], false, [](QPainter& p) { // overpaid
                 p.setPen(glyphPen(2));
                 p.drawLine(QPointF(8, 4.5), QPointF(8, 11.5));
                 p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
             }));
    return list;
}

} // namespace

// Renders the vector image into seven square pixmaps, from 16 to 256 px, once on the first call,
// so the icon has a drawn image for each of these sizes.
QIcon ProgramIcon()
{
    static const QIcon icon = [] {
        QIcon icon;
        for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
            QPixmap pixmap(size, size);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            QSvgRenderer(QStringLiteral(":/skin/mendora.svg")).render(&painter);
            // Painting ends before the pixmap is handed to the icon, so the icon receives the
            // finished image.
            painter.end();
            icon.addPixmap(pixmap);
        }
        return icon;
    }();
    return icon;
}

const TSkinImageList& CommandButtonImages()
{
    static const TSkinImageList list = makeCommandButtons(BlueUp, BlueDown);
    return list;
}

const TSkinImageList& LoginButtonImages()
{
    static const TSkinImageList list = makeCommandButtons(SilverUp, SilverDown);
    return list;
}

// Adds six whole 14 × 23 images that are not cut from one body: each draws a full button with an
// arrow. Indices 0 to 2 are the up state and 3 to 5 the down state, the same pattern as the
// command buttons.
const TSkinImageList& DropDownButtonImages()
{
    static const TSkinImageList list = [] {
        TSkinImageList l;
        for (const ButtonLook& look : {BlueUp, BlueDown}) {
            for (int i = 0; i < 3; ++i) {
                l.add({14, 23}, [look](QPainter& p, const QRectF& t) {
                    drawButtonBody(p, t, look);
                    drawDownArrow(p, t, QColor(0x18, 0x53, 0x8D));
                });
            }
        }
        return l;
    }();
    return list;
}

const TSkinImageList& TitleStripImages()
{
    static const TSkinImageList list = makeTitleStrip();
    return list;
}

const TSkinImageList& ActiveTabImages()
{
    static const TSkinImageList list = makeTabs(true, TabIconCount);
    return list;
}

const TSkinImageList& InactiveTabImages()
{
    static const TSkinImageList list = makeTabs(false, TabIconCount);
    return list;
}

const TSkinImageList& TabStripImages()
{
    // Adds six images: the three parts of the first icon's active tab, then the same three of its
    // inactive tab. Each image draws by delegating to the matching piece of a source list.
    static const TSkinImageList list = [] {
        TSkinImageList l;
        const TSkinImageList active = makeTabs(true, 1);
        const TSkinImageList inactive = makeTabs(false, 1);
        for (const TSkinImageList* source : {&active, &inactive}) {
            for (int i = 0; i < 3; ++i) {
                // The source list is copied into the lambda, because `active` and `inactive` are
                // locals that end when this builder returns.
                l.add(source->size(i), [source = *source, i](QPainter& p, const QRectF& t) {
                    source.draw(p, t.toAlignedRect(), i);
                });
            }
        }
        return l;
    }();
    return list;
}

const TSkinImageList& StateIcons()
{
    static const TSkinImageList list = makeStateIcons();
    return list;
}

const TSkinImageList& FlagIcons()
{
    static const TSkinImageList list = makeFlagIcons();
    return list;
}

} // namespace mendora::skin
