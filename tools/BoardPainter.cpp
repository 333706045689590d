/*
 * Renders a photograph-like image of a circuit board entirely from code. paint() builds a fresh
 * instance, and its constructor opens one QPainter per layer: m_b for the board, copper and
 * silkscreen, m_s for part shadows, and m_p for the parts themselves. The draw methods then run in
 * a fixed order, and on each layer later drawing covers earlier drawing. compose() must come last:
 * it ends the painters, lays the blurred shadows under the parts, adds a lighting gradient, then
 * mixes in a softened copy and seeded noise. Coordinates marked as layout space pass through
 * toPhoto; all others are used as photo pixels directly.
 */
#include "BoardPainter.h"

#include <QFont>
#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Highlight rectangles are given at two thirds of the photograph's size.
constexpr double kScale = 1.5;

// Scales a layout-space coordinate to photo pixels, e.g. 282 becomes 423 and 303 becomes 454.5.
constexpr double toPhoto(double layout)
{
    return layout * kScale;
}

// One port's jumper column, top to bottom: five mode jumpers under the mode circle, then the
// two load jumpers under the load circle. Rows are the same in both columns.
struct PortBlock {
    // Vertical extents of the mode group and the load group in layout space; rowCentres turns them
    // into seven row centres in photo pixels.
    double modeTop, modeBottom, loadTop, loadBottom; // layout space
};
// The four port blocks from top to bottom, shared by both jumper columns.
constexpr std::array<PortBlock, 4> kBlocks{
    {{43, 75, 75, 93}, {98, 136, 136, 154}, {159, 198, 197, 215}, {219, 259, 260, 278}}};
// Left edges of the two columns in layout space; column 0 is the left side of the board, column 1
// the right.
constexpr std::array<double, 2> kColumnLeft{138, 243};
constexpr double kColumnWidth = 18;
// Row pitch and the spacing of a row's two pins are already in photo pixels and are applied after
// toPhoto.
constexpr double kRowPitch = 9.6;
constexpr double kPinPitch = 12;
// Labels, like kRowClosed, follow the same row order as rowCentres: five mode rows, then two load
// rows.
constexpr std::array<const char*, 7> kRowLabels{"32", "85", "R8", "4x", "42", "RL", "TL"};
// The card as shipped: RS-485 with Auto RTS, no termination.
constexpr std::array<bool, 7> kRowClosed{false, true, true, true, false, false, false};

// The eight-position header under the base address, port disable and clock circles.
constexpr double kHeaderTop = toPhoto(282), kHeaderBottom = toPhoto(303);
// The first six positions are photo pixels as they stand; the last two come from layout space,
// each 6.5 past its anchor, giving 149.25 and 168.75.
constexpr std::array<double, 8> kHeaderX{83, 93, 103, 113, 123, 133, toPhoto(93 + 6.5), toPhoto(106 + 6.5)};
constexpr std::array<const char*, 8> kHeaderLabels{"A4", "A5", "A6", "A7", "A8", "A9", "DF", "X8"};
// Closed positions get a shunt in drawAddressHeader; open ones get two bare posts.
constexpr std::array<bool, 8> kHeaderClosed{true, true, true, true, false, false, false, false};

const QRectF kBoardRect(3.5, 3.5, 593, 548);
constexpr double kBoardRadius = 9;
const QColor kSilk(234, 236, 226);
const QColor kCopper(52, 132, 78);
const QColor kBackground(205, 206, 200);

// Centre of a jumper column in photo pixels: column 0 gives (138 + 9) × 1.5 = 220.5, and column 1
// gives 378.
double columnCentre(int column)
{
    return toPhoto(kColumnLeft[size_t(column)] + kColumnWidth / 2);
}

// Five mode rows sit at −2 to +2 pitches around the mode group's middle, and two load rows sit
// half a pitch either side of the load middle. For the first block the mode middle is 88.5, giving
// rows at 69.3, 78.9, 88.5, 98.1 and 107.7, and the load rows fall at 121.2 and 130.8 around 126.
std::array<double, 7> rowCentres(const PortBlock& block)
{
    std::array<double, 7> y{};
    const double modeMid = toPhoto(block.modeTop + block.modeBottom) / 2;
    for (int i = 0; i < 5; ++i)
        y[size_t(i)] = modeMid + (i - 2) * kRowPitch;
    const double loadMid = toPhoto(block.loadTop + block.loadBottom) / 2;
    y[5] = loadMid - kRowPitch / 2;
    y[6] = loadMid + kRowPitch / 2;
    return y;
}

double blockMiddle(const PortBlock& block)
{
    return toPhoto(block.modeTop + block.loadBottom) / 2;
}

// The pixel size is rounded and kept at 1 or more, so a small fractional size still yields a
// usable font.
QFont silkFont(double pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setBold(true);
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Three box passes approximate a Gaussian; works on premultiplied ARGB.
QImage blurred(const QImage& source, int radius)
{
    // Averaging premultiplied channels pulls a pixel's colour toward zero together with its alpha,
    // so blurred edges fade out without colour fringes.
    QImage img = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = img.width(), h = img.height();
    // One box pass runs over every row (horizontal) or every column; px maps an index along the
    // current line to its pixel in either direction.
    auto pass = [&](bool horizontal) {
        const int lines = horizontal ? h : w, len = horizontal ? w : h;
        for (int line = 0; line < lines; ++line) {
            auto px = [&](int i) -> QRgb& {
                return horizontal ? reinterpret_cast<QRgb*>(img.scanLine(line))[i]
                                  : reinterpret_cast<QRgb*>(img.scanLine(i))[line];
            };
            // The line is copied first, so each average reads original values rather than pixels
            // this pass has already overwritten.
            std::vector<QRgb> copy(static_cast<size_t>(len));
            for (int i = 0; i < len; ++i)
                copy[size_t(i)] = px(i);
            for (int i = 0; i < len; ++i) {
                int a = 0, r = 0, g = 0, b = 0, n = 0;
                // The window is cut at the line's ends, and n counts only the samples actually
                // taken: with radius 3, pixel 0 averages pixels 0 to 3, so n is 4. Integer
                // division truncates each channel.
                for (int k = std::max(0, i - radius); k <= std::min(len - 1, i + radius); ++k, ++n) {
                    const QRgb c = copy[size_t(k)];
                    a += qAlpha(c), r += qRed(c), g += qGreen(c), b += qBlue(c);
                }
                px(i) = qRgba(r / n, g / n, b / n, a / n);
            }
        }
    };
    // Three horizontal-then-vertical box passes are made; the cost grows with width × height ×
    // radius.
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
    return img;
}

// Stops are pairs of (position from 0 at the top to 1 at the bottom, colour).
QLinearGradient verticalGradient(const QRectF& r, std::initializer_list<std::pair<double, QColor>> stops)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    for (const auto& [at, colour] : stops)
        g.setColorAt(at, colour);
    return g;
}

QLinearGradient diagonalGradient(const QRectF& r, const QColor& light, const QColor& dark)
{
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    return g;
}

} // namespace

// All three layers share the photo size, and only the board layer is opaque, so compose can lay
// the other two over it.
BoardPainter::BoardPainter()
    : m_board(photoWidth, photoHeight, QImage::Format_ARGB32_Premultiplied),
      m_shadows(photoWidth, photoHeight, QImage::Format_ARGB32_Premultiplied),
      m_parts(photoWidth, photoHeight, QImage::Format_ARGB32_Premultiplied)
{
    m_board.fill(kBackground);
    m_shadows.fill(Qt::transparent);
    m_parts.fill(Qt::transparent);
    // Each painter is bound to its own image and stays active until compose ends it, so every draw
    // method can paint right away.
    for (QPainter* p : {&m_b, &m_s, &m_p}) {
        QImage* target = p == &m_b ? &m_board : p == &m_s ? &m_shadows : &m_parts;
        p->begin(target);
        p->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                          QPainter::SmoothPixmapTransform);
    }
}

// A new instance per call means every call paints from blank layers. Board, traces and silkscreen
// go onto the board layer first; parts then go onto the parts layer in call order, so later parts
// cover earlier ones where they overlap.
QImage BoardPainter::paint()
{
    BoardPainter painter;
    painter.drawBoard();
    painter.drawTraces();
    painter.drawSilkscreen();
    painter.drawMountingHoles();
    painter.drawStackConnector();
    painter.drawPortConnector(false);
    painter.drawPortConnector(true);
    painter.drawJumperColumns();
    painter.drawAddressHeader();
    painter.drawChips();
    painter.drawSmallParts();
    return painter.compose();
}

// ---- board, copper, silkscreen -------------------------------------------------------------

void BoardPainter::drawBoard()
{
    // The table behind the board covers the whole image, replacing the constructor's flat fill.
    QRadialGradient table(QPointF(120, 80), 760);
    table.setColorAt(0, QColor(226, 227, 222));
    table.setColorAt(1, QColor(176, 177, 171));
    m_b.fillRect(m_board.rect(), table);

    QPainterPath outline;
    outline.addRoundedRect(kBoardRect, kBoardRadius, kBoardRadius);

    // The board's drop shadow is drawn offset by (3, 4) into its own image and blurred, then the
    // board is filled over it, so only the fringe outside the outline stays visible.
    QImage shadow(m_board.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter s(&shadow);
        s.setRenderHint(QPainter::Antialiasing);
        s.fillPath(outline.translated(3, 4), QColor(0, 0, 0, 150));
    }
    m_b.drawImage(0, 0, blurred(shadow, 3));

    m_b.fillPath(outline, diagonalGradient(kBoardRect, QColor(38, 114, 66), QColor(22, 78, 44)));
    m_b.setPen(QPen(QColor(76, 150, 98, 170), 1.2));
    // A light edge nudged up and to the left, followed by a dark edge on the outline itself, gives
    // the board's rim some depth.
    m_b.drawPath(outline.translated(-0.4, -0.4));
    m_b.setPen(QPen(QColor(10, 40, 22), 1));
    m_b.drawPath(outline);
}

// points must hold at least one point, because the first is dereferenced before the loop. A
// round-capped copper stroke is topped by a thin translucent highlight, shifted up and to the
// left, at 40% of the width.
void BoardPainter::trace(std::initializer_list<QPointF> points, double width)
{
    QPainterPath path;
    path.moveTo(*points.begin());
    for (auto it = points.begin() + 1; it != points.end(); ++it)
        path.lineTo(*it);
    m_b.strokePath(path, QPen(kCopper, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    m_b.strokePath(path.translated(-0.3, -0.4), QPen(QColor(120, 200, 140, 40), width * 0.4));
}

void BoardPainter::via(const QPointF& centre)
{
    m_b.setPen(Qt::NoPen);
    m_b.setBrush(QColor(60, 140, 84));
    // A copper ring of radius 2.8 surrounds a dark drill hole of radius 1.1.
    m_b.drawEllipse(centre, 2.8, 2.8);
    m_b.setBrush(QColor(12, 44, 24));
    m_b.drawEllipse(centre, 1.1, 1.1);
}

void BoardPainter::drawTraces()
{
    for (int side = 0; side < 2; ++side) {
        // Mirror the left half's routing onto the right half.
        auto m = [side](double x, double y) { return QPointF(side == 0 ? x : photoWidth - x, y); };
        // column and inner are this side's column centre and the x of its pin nearest the board's
        // middle: column + 6 on the left, column − 6 on the right.
        const double column = columnCentre(side);
        const double inner = side == 0 ? column + kPinPitch / 2 : column - kPinPitch / 2;
        for (int b = 0; b < 4; ++b) {
            const PortBlock& block = kBlocks[size_t(b)];
            const double mid = blockMiddle(block);
            // Connector pins to the line driver of the port.
            for (int j = 0; j < 5; ++j) {
                // Block b owns connector rows 5b to 5b + 4, on the same 112 + 15.5 × i rows as
                // drawPortConnector, so the four blocks cover all 20. Each trace starts at x 68,
                // the connector's inner edge, and ends on the line driver's leads at x 86.
                const double pinY = 112 + 15.5 * (b * 5 + j);
                // Five driver leads, 4 apart, run from mid − 10 to mid + 6.
                const double leadY = mid - 14 + 4 * (j + 1);
                trace({m(68, pinY), m(74, pinY), m(80, leadY), m(86, leadY)}, 1.3);
            }
            // Line driver to the jumper rows.
            const auto rows = rowCentres(block);
            // Driver leads at mid − 10 to mid + 2 go to rows 0, 2, 4 and 6. The bend advances in x
            // by the vertical distance, which makes a 45° jog. Each trace stops at x 210, the edge
            // of the header bases around column 0 (220.5 − 11 = 209.5).
            for (int j = 0; j < 4; ++j) {
                const double leadY = mid - 10 + 4 * j;
                const double rowY = rows[size_t(j * 2)];
                trace({m(106, leadY), m(116, leadY), m(116 + std::abs(rowY - leadY), rowY), m(210, rowY)},
                      1.2);
            }
            // Jumper rows to the controller.
            for (int j = 0; j < 2; ++j) {
                // Rows 1 and 4 go to the controller. Their lead y is held within 258 to 348 along
                // the controller's side, with the second row 4 lower. The jog is at most 6 pixels
                // wide, and a via marks any jump of more than 8 pixels.
                const double rowY = rows[size_t(j * 3 + 1)];
                const double leadY = std::clamp(rowY, 258.0, 348.0) + j * 4;
                const double x0 = side == 0 ? inner + 4 : photoWidth - inner - 4;
                trace({m(x0, rowY), m(238, rowY), m(238 + std::min(6.0, std::abs(leadY - rowY)), leadY),
                       m(246, leadY)},
                      1.2);
                if (std::abs(leadY - rowY) > 8)
                    via(m(238, rowY));
            }
        }
        // Stack connector to the UART.
        for (int j = 0; j < 6; ++j) {
            // Six lines leave near the stack connector's first socket columns, jog at 45° to
            // targets 8.5 apart, and run down to y 168, just above the UART's top leads.
            const double x = 107 + 12.5 * j;
            const double target = 131 + 8.5 * j;
            trace({m(x, 46), m(x, 56 + j * 2), m(target, 56 + j * 2 + std::abs(target - x)), m(target, 168)},
                  1.2);
        }
        // UART to the controller, passing under the jumper column.
        for (int j = 0; j < 5; ++j) {
            // Each line jogs down by 44 − 4j, so the lines land at x 246 at y 254, 258, …, 270
            // (210 + 8j + 44 − 4j = 254 + 4j).
            const double y = 210 + 8 * j;
            trace({m(184, y), m(196, y), m(196 + 44 - j * 4, y + 44 - j * 4), m(246, y + 44 - j * 4)}, 1.1);
        }
    }
    // Stack connector to the controller: a fan of bus lines.
    for (int j = 0; j < 16; ++j) {
        // Sixteen lines narrow from a 12.5 pitch to 5.6, ending at targets 256 to 340. The
        // horizontal stretch sits at depth 60 + 3·|j − 7.5|, so the middle lines turn at 61.5 and
        // the outermost at 82.5. Each line then runs at 45° to its target and down to 249, the
        // controller's top leads. Every third line (j = 0, 3, …, 15) gets a via at y 226.
        const double x = 200 + 12.5 * j;
        const double target = 256 + 5.6 * j;
        const double bend = 60 + std::abs(j - 7.5) * 3;
        trace({QPointF(x, 46), QPointF(x, bend), QPointF(target, bend + std::abs(target - x)),
               QPointF(target, 249)},
              1.2);
        if (j % 3 == 0)
            via(QPointF(target, 226));
    }
    // Controller to the bus buffer below it.
    for (int j = 0; j < 10; ++j)
        trace({QPointF(278 + 4.6 * j, 356), QPointF(278 + 4.6 * j, 378)}, 1.1);
    // Address header to the controller.
    for (int i = 0; i < 8; ++i) {
        const double x = kHeaderX[size_t(i)];
        // Line i turns at 418 − 2.2i, from 418 for i 0 up to 402.6 for i 7. It then runs to x 234
        // and on to the controller's left side at 352 − 4i.
        const double y = 418 - 2.2 * i;
        trace({QPointF(x, kHeaderTop + 2), QPointF(x, y), QPointF(234, y), QPointF(246, 352 - 4 * i)}, 1.2);
    }
    for (const QPointF& v : {QPointF(190, 470), QPointF(262, 430), QPointF(338, 430), QPointF(410, 470),
                             QPointF(300, 58), QPointF(120, 240), QPointF(480, 240), QPointF(300, 422)})
        via(v);
}

void BoardPainter::silkText(const QPointF& centre, const QString& text, double pixelSize, double angle)
{
    // save and restore keep the translation, rotation, font and pen from leaking into later board
    // painting. The text is centred in a 300-wide box around the rotated origin, so centre is the
    // label's middle.
    m_b.save();
    m_b.translate(centre);
    m_b.rotate(angle);
    m_b.setFont(silkFont(pixelSize));
    m_b.setPen(kSilk);
    m_b.drawText(QRectF(-150, -pixelSize, 300, 2 * pixelSize), Qt::AlignCenter, text);
    m_b.restore();
}

void BoardPainter::silkOutline(const QRectF& rect)
{
    m_b.setPen(QPen(kSilk, 1.1));
    m_b.setBrush(Qt::NoBrush);
    m_b.drawRect(rect);
}

void BoardPainter::drawSilkscreen()
{
    // Row names beside each jumper column, outside the circles.
    for (int side = 0; side < 2; ++side) {
        // Labels sit 22 pixels outboard of the column centre: to the left of the left column and
        // to the right of the right one.
        const double x = side == 0 ? columnCentre(0) - 22 : columnCentre(1) + 22;
        for (const PortBlock& block : kBlocks) {
            const auto rows = rowCentres(block);
            for (size_t r = 0; r < rows.size(); ++r)
                silkText(QPointF(x, rows[r]), QString::fromLatin1(kRowLabels[r]), 8);
        }
    }
    // Header position names, turned as on a crowded board.
    for (size_t i = 0; i < kHeaderX.size(); ++i)
        silkText(QPointF(kHeaderX[i], kHeaderBottom + 11), QString::fromLatin1(kHeaderLabels[i]), 9, -90);
    silkText(QPointF(62, 438), QStringLiteral("JP1"), 8, -90);

    silkText(QPointF(40, 86), QStringLiteral("P2"), 11);
    silkText(QPointF(40, 432), QStringLiteral("A-D"), 10);
    silkText(QPointF(560, 86), QStringLiteral("P3"), 11);
    silkText(QPointF(560, 432), QStringLiteral("E-H"), 10);
    silkText(QPointF(86, 30), QStringLiteral("J1"), 10);
    silkText(QPointF(152, 158), QStringLiteral("U1"), 9);
    silkText(QPointF(448, 158), QStringLiteral("U2"), 9);
    silkText(QPointF(248, 238), QStringLiteral("U9"), 8);
    silkText(QPointF(299, 72), QStringLiteral("Y1"), 9);

    silkText(QPointF(300, 472), QStringLiteral("TRELLIS-A"), 20);
    silkText(QPointF(300, 492), QStringLiteral("8-PORT RS-232/422/485  PC/104"), 8.5);
    silkText(QPointF(300, 506), QStringLiteral("KELDO  REV B"), 8.5);

    // Outlines leave a margin around parts drawn later. The first two enclose the port connectors
    // with a 4-pixel margin, the third encloses the address header, and the last three enclose the
    // two UART packages and the controller, leads included.
    silkOutline(QRectF(8, 94, 64, 330));
    silkOutline(QRectF(528, 94, 64, 330));
    silkOutline(QRectF(74, 421, 106, 35));
    silkOutline(QRectF(118, 163, 68, 68));
    silkOutline(QRectF(414, 163, 68, 68));
    silkOutline(QRectF(240, 245, 117, 117));
}

void BoardPainter::drawMountingHoles()
{
    // Each of the four corner holes has a metal ring lit from (−2, −2) and a recess lit from (1.5,
    // 2). Lighting them from opposite sides makes the hole read as sunk below the ring.
    for (const QPointF& c : {QPointF(22, 22), QPointF(578, 22), QPointF(22, 533), QPointF(578, 533)}) {
        QRadialGradient ring(c - QPointF(2, 2), 13);
        ring.setColorAt(0, QColor(236, 214, 150));
        ring.setColorAt(1, QColor(160, 128, 60));
        m_b.setPen(Qt::NoPen);
        m_b.setBrush(ring);
        m_b.drawEllipse(c, 11.5, 11.5);
        QRadialGradient hole(c + QPointF(1.5, 2), 7);
        hole.setColorAt(0, QColor(150, 151, 146));
        hole.setColorAt(1, QColor(92, 93, 88));
        m_b.setBrush(hole);
        m_b.drawEllipse(c, 6.5, 6.5);
    }
}

// ---- parts ---------------------------------------------------------------------------------

void BoardPainter::castShadow(const QPainterPath& footprint, double height)
{
    // The shadow offset grows with part height: height 12 shifts the footprint by (5.4, 8.4).
    // Shadows go to their own layer, which compose blurs and lays under every part.
    m_s.fillPath(footprint.translated(height * 0.45, height * 0.7), QColor(0, 0, 0, 170));
}

void BoardPainter::pinPost(const QPointF& c)
{
    // A 4.4-pixel square post with a small highlight square toward its upper left.
    const QRectF r(c.x() - 2.2, c.y() - 2.2, 4.4, 4.4);
    m_p.setPen(Qt::NoPen);
    m_p.setBrush(diagonalGradient(r, QColor(255, 236, 160), QColor(168, 128, 44)));
    m_p.drawRect(r);
    m_p.setBrush(QColor(255, 250, 220, 170));
    m_p.drawRect(QRectF(c.x() - 1.5, c.y() - 1.5, 1.4, 1.4));
}

void BoardPainter::headerBase(const QRectF& rect)
{
    QPainterPath p;
    p.addRoundedRect(rect, 1.5, 1.5);
    castShadow(p, 5);
    m_p.setPen(QPen(QColor(8, 8, 9), 0.8));
    m_p.setBrush(diagonalGradient(rect, QColor(58, 58, 62), QColor(22, 22, 24)));
    m_p.drawPath(p);
}

void BoardPainter::shunt(const QRectF& rect)
{
    QPainterPath p;
    p.addRoundedRect(rect, 1.8, 1.8);
    // Shunts stand taller than header bases, so they use shadow height 9 against 5.
    castShadow(p, 9);
    m_p.setPen(QPen(QColor(4, 4, 6), 0.8));
    m_p.setBrush(verticalGradient(
        rect, {{0, QColor(86, 86, 92)}, {0.35, QColor(36, 36, 40)}, {1, QColor(14, 14, 16)}}));
    m_p.drawPath(p);
    m_p.setPen(QPen(QColor(255, 255, 255, 40), 0.8));
    // The seam is drawn across the short side: a tall shunt (address header) gets a horizontal
    // line, and a wide one (jumper rows) gets a vertical line.
    const bool vertical = rect.height() > rect.width();
    const QPointF mid = rect.center();
    if (vertical)
        m_p.drawLine(QPointF(rect.left() + 1.5, mid.y()), QPointF(rect.right() - 1.5, mid.y()));
    else
        m_p.drawLine(QPointF(mid.x(), rect.top() + 1.5), QPointF(mid.x(), rect.bottom() - 1.5));
}

void BoardPainter::chipBody(const QRectF& body, double corner)
{
    QPainterPath p;
    p.addRoundedRect(body, corner, corner);
    castShadow(p, 4);
    m_p.setPen(QPen(QColor(8, 8, 10), 0.8));
    m_p.setBrush(verticalGradient(
        body, {{0, QColor(58, 58, 64)}, {0.12, QColor(42, 42, 46)}, {1, QColor(26, 26, 29)}}));
    m_p.drawPath(p);
    m_p.setPen(QPen(QColor(255, 255, 255, 36), 1));
    // A highlight runs along the top, inset by the corner radius and 0.8 below the edge.
    m_p.drawLine(body.topLeft() + QPointF(corner, 0.8), body.topRight() + QPointF(-corner, 0.8));
}

void BoardPainter::chipText(const QRectF& body, const QStringList& lines, double pixelSize, bool vertical)
{
    m_p.save();
    m_p.translate(body.center());
    if (vertical)
        m_p.rotate(-90);
    QFont font(QStringLiteral("DejaVu Sans"));
    // The pixel size is rounded half away from zero: 7.5 becomes 8 and 6.5 becomes 7.
    font.setPixelSize(int(std::lround(pixelSize)));
    font.setHintingPreference(QFont::PreferNoHinting);
    m_p.setFont(font);
    m_p.setPen(QColor(182, 182, 176, 215));
    const double lineHeight = pixelSize * 1.25;
    // Lines are stacked starting half the block's height above the centre: three lines at 7.5 give
    // a line height of 9.375 and a start of −14.06. With vertical set, the text is rotated −90°
    // about the body's centre.
    double y = -lineHeight * lines.size() / 2;
    for (const QString& line : lines) {
        m_p.drawText(QRectF(-100, y, 200, lineHeight), Qt::AlignCenter, line);
        y += lineHeight;
    }
    m_p.restore();
}

void BoardPainter::quadFlatPack(const QRectF& body, int pinsPerSide, const QStringList& marking)
{
    // Leads fill pinsPerSide + 1.5 pitches across each side. At 50 wide with 16 pins, the pitch is
    // 50 / 17.5 ≈ 2.86 and each lead is about 1.29 wide.
    const double pitch = body.width() / (pinsPerSide + 1.5);
    const double lead = 5.5, w = pitch * 0.45;
    for (int side = 0; side < 4; ++side) {
        for (int i = 0; i < pinsPerSide; ++i) {
            // Lead i is centred 1.75 + i pitches from the side's start: the first at 5.0 and the
            // last at about 47.9 of 50. Sides run top, right, bottom, left.
            const double t = (i + 1.25) * pitch + pitch / 2 - w / 2;
            QRectF r;
            switch (side) {
            case 0:
                r = QRectF(body.left() + t, body.top() - lead, w, lead);
                break;
            case 1:
                r = QRectF(body.right(), body.top() + t, lead, w);
                break;
            case 2:
                r = QRectF(body.left() + t, body.bottom(), w, lead);
                break;
            default:
                r = QRectF(body.left() - lead, body.top() + t, lead, w);
                break;
            }
            // A slightly larger pale rectangle under each lead gives it a rim.
            m_p.fillRect(r.adjusted(-0.4, -0.4, 0.4, 0.4), QColor(190, 192, 186));
            m_p.fillRect(r, diagonalGradient(r, QColor(238, 238, 234), QColor(140, 140, 136)));
        }
    }
    chipBody(body, 1.5);
    m_p.setPen(Qt::NoPen);
    m_p.setBrush(QColor(16, 16, 18));
    m_p.drawEllipse(body.topLeft() + QPointF(6, 6), 2.4, 2.4);
    chipText(body, marking, 7.5);
}

void BoardPainter::plcc(const QRectF& body, int pinsPerSide, const QStringList& marking)
{
    // Leads start 8 pixels in from each corner. For the 100-wide body with 21 pins, the pitch is
    // (100 − 16) / 21 = 4, so leads are 2 wide and start at 9, 13, …, 89.
    const double pitch = (body.width() - 16) / pinsPerSide;
    for (int side = 0; side < 4; ++side) {
        for (int i = 0; i < pinsPerSide; ++i) {
            const double t = 8 + i * pitch + pitch * 0.25;
            const double w = pitch * 0.5;
            QRectF r;
            switch (side) {
            case 0:
                // Leads overlap the body by 0.4 and are drawn first, so the body covers the
                // overlap.
                r = QRectF(body.left() + t, body.top() - 3.2, w, 3.6);
                break;
            case 1:
                r = QRectF(body.right() - 0.4, body.top() + t, 3.6, w);
                break;
            case 2:
                r = QRectF(body.left() + t, body.bottom() - 0.4, w, 3.6);
                break;
            default:
                r = QRectF(body.left() - 3.2, body.top() + t, 3.6, w);
                break;
            }
            m_p.fillRect(r, diagonalGradient(r, QColor(236, 236, 230), QColor(128, 128, 124)));
        }
    }
    QPainterPath p;
    const double c = 7; // the chamfered corner marks pin 1's side
    // The outline is cut diagonally across the top-left corner, 7 pixels along each edge.
    p.moveTo(body.left() + c, body.top());
    p.lineTo(body.right(), body.top());
    p.lineTo(body.right(), body.bottom());
    p.lineTo(body.left(), body.bottom());
    p.lineTo(body.left(), body.top() + c);
    p.closeSubpath();
    castShadow(p, 6);
    m_p.setPen(QPen(QColor(8, 8, 10), 0.8));
    m_p.setBrush(verticalGradient(
        body, {{0, QColor(62, 62, 68)}, {0.1, QColor(44, 44, 48)}, {1, QColor(24, 24, 27)}}));
    m_p.drawPath(p);
    // Raised inner plateau, as moulded.
    const QRectF plateau = body.adjusted(5, 5, -5, -5);
    m_p.setPen(QPen(QColor(255, 255, 255, 26), 1));
    m_p.setBrush(Qt::NoBrush);
    m_p.drawRect(plateau);
    QRadialGradient dimple(QPointF(body.center().x() - 1, body.top() + 14), 5);
    dimple.setColorAt(0, QColor(20, 20, 22));
    dimple.setColorAt(1, QColor(50, 50, 54));
    m_p.setPen(Qt::NoPen);
    m_p.setBrush(dimple);
    m_p.drawEllipse(QPointF(body.center().x(), body.top() + 14), 4, 4);
    // The text is shifted down 12 to clear the dimple centred 14 below the top.
    chipText(body.adjusted(0, 12, 0, 0), marking, 9);
}

void BoardPainter::smallOutline(const QRectF& body, int pinsPerSide, bool vertical, const QString& marking)
{
    const double len = vertical ? body.height() : body.width();
    // Leads appear only on the two long sides: 34 tall with 8 pins gives a pitch of 4.25, with
    // leads about 1.9 wide centred in each pitch.
    const double pitch = len / pinsPerSide;
    const double w = pitch * 0.45, lead = 4;
    for (int i = 0; i < pinsPerSide; ++i) {
        const double t = i * pitch + (pitch - w) / 2;
        for (int side = 0; side < 2; ++side) {
            QRectF r = vertical
                           ? QRectF(side == 0 ? body.left() - lead : body.right(), body.top() + t, lead, w)
                           : QRectF(body.left() + t, side == 0 ? body.top() - lead : body.bottom(), w, lead);
            m_p.fillRect(r, diagonalGradient(r, QColor(236, 236, 230), QColor(136, 136, 132)));
        }
    }
    chipBody(body, 1);
    m_p.setPen(Qt::NoPen);
    m_p.setBrush(QColor(16, 16, 18));
    m_p.drawEllipse(body.topLeft() + QPointF(3.5, 3.5), 1.6, 1.6);
    chipText(body, {marking}, 6.5, vertical);
}

void BoardPainter::crystal(const QRectF& can, const QString& marking)
{
    QPainterPath p;
    // A corner radius of half the height gives the can fully rounded ends.
    p.addRoundedRect(can, can.height() / 2, can.height() / 2);
    castShadow(p, 8);
    m_p.setPen(QPen(QColor(110, 110, 108), 0.8));
    m_p.setBrush(verticalGradient(can, {{0, QColor(250, 250, 248)},
                                        {0.35, QColor(196, 197, 194)},
                                        {0.6, QColor(150, 151, 148)},
                                        {1, QColor(206, 207, 204)}}));
    m_p.drawPath(p);
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(8);
    m_p.setFont(font);
    m_p.setPen(QColor(60, 60, 62));
    m_p.drawText(can, Qt::AlignCenter, marking);
}

void BoardPainter::chipPart(const QPointF& c, bool vertical, const QColor& body)
{
    // An 11 × 6 body with 2.4-wide end caps at both ends of its long axis.
    const QRectF r = vertical ? QRectF(c.x() - 3, c.y() - 5.5, 6, 11) : QRectF(c.x() - 5.5, c.y() - 3, 11, 6);
    QPainterPath p;
    p.addRect(r);
    castShadow(p, 2);
    m_p.fillRect(r, body);
    const QColor end(214, 214, 208);
    if (vertical) {
        m_p.fillRect(QRectF(r.left(), r.top(), r.width(), 2.4), end);
        m_p.fillRect(QRectF(r.left(), r.bottom() - 2.4, r.width(), 2.4), end);
    } else {
        m_p.fillRect(QRectF(r.left(), r.top(), 2.4, r.height()), end);
        m_p.fillRect(QRectF(r.right() - 2.4, r.top(), 2.4, r.height()), end);
    }
}

void BoardPainter::tantalum(const QPointF& c, bool vertical)
{
    // A 16 × 9 body; the dark band sits 1.5 in from the top or left end.
    const QRectF r = vertical ? QRectF(c.x() - 4.5, c.y() - 8, 9, 16) : QRectF(c.x() - 8, c.y() - 4.5, 16, 9);
    QPainterPath p;
    p.addRoundedRect(r, 1, 1);
    castShadow(p, 4);
    m_p.setPen(Qt::NoPen);
    m_p.setBrush(diagonalGradient(r, QColor(246, 206, 84), QColor(196, 146, 30)));
    m_p.drawPath(p);
    const QRectF band = vertical ? QRectF(r.left(), r.top() + 1.5, r.width(), 2.5)
                                 : QRectF(r.left() + 1.5, r.top(), 2.5, r.height());
    m_p.fillRect(band, QColor(120, 84, 20));
}

void BoardPainter::resistorNetwork(const QRectF& body, const QString& marking)
{
    QPainterPath p;
    p.addRoundedRect(body, 2.5, 2.5);
    castShadow(p, 9);
    m_p.setPen(QPen(QColor(10, 10, 12), 0.8));
    m_p.setBrush(diagonalGradient(body, QColor(70, 70, 76), QColor(24, 24, 26)));
    m_p.drawPath(p);
    m_p.setPen(Qt::NoPen);
    m_p.setBrush(QColor(210, 210, 204));
    m_p.drawEllipse(QPointF(body.center().x(), body.top() + 4), 1.2, 1.2);
    // The text starts 4 below the top to clear the dot, and turns vertical when the body is taller
    // than it is wide.
    chipText(body.adjusted(0, 4, 0, 0), {marking}, 6, body.height() > body.width());
}

void BoardPainter::drawStackConnector()
{
    const QRectF body(96, 14, 408, 32);
    headerBase(body);
    for (int i = 0; i < 32; ++i) {
        for (int row = 0; row < 2; ++row) {
            // 32 columns by 2 rows, centred at x 106.25 to 493.75 and y 23.5 and 36.5, all inside
            // the 96–504 by 14–46 body.
            const QPointF c(100 + 6.25 + 12.5 * i, 23.5 + 13 * row);
            const QRectF socket(c.x() - 3.6, c.y() - 3.6, 7.2, 7.2);
            m_p.fillRect(socket, QColor(6, 6, 7));
            m_p.fillRect(QRectF(c.x() - 1.4, c.y() - 1.2, 2.8, 2.6), QColor(150, 118, 52));
            m_p.fillRect(QRectF(c.x() - 1.4, c.y() - 1.2, 2.8, 0.9), QColor(230, 200, 120));
        }
    }
}

void BoardPainter::drawPortConnector(bool right)
{
    // Both connectors are 56 wide and sit 12 from their image edge; the key is on the outer wall.
    const double left = right ? photoWidth - 68 : 12;
    const QRectF body(left, 98, 56, 322);
    const QRectF cavity = body.adjusted(7, 6, -7, -6);
    QPainterPath p;
    p.addRoundedRect(body, 2, 2);
    castShadow(p, 12);
    m_p.setPen(QPen(QColor(6, 6, 8), 0.8));
    m_p.setBrush(diagonalGradient(body, QColor(62, 62, 66), QColor(20, 20, 22)));
    m_p.drawPath(p);
    m_p.fillRect(cavity, QColor(12, 12, 13));
    // Polarising key in the outer wall.
    const QRectF key(right ? body.right() - 7.5 : body.left(), 240, 7.5, 40);
    m_p.fillRect(key, QColor(14, 14, 15));
    m_p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    m_p.drawLine(body.topLeft() + QPointF(2, 1), body.topRight() + QPointF(-2, 1));
    // 20 rows of two posts, 16 apart, run from y 112 to 406.5 inside the cavity from 104 to 414;
    // drawTraces starts its connector traces on these rows.
    for (int i = 0; i < 20; ++i)
        for (int col = 0; col < 2; ++col)
            pinPost(QPointF(body.center().x() + (col == 0 ? -8 : 8), 112 + 15.5 * i));
    // Pin 1 triangle moulded into the shroud.
    QPainterPath tri;
    // The pin-1 triangle sits 4 in from the outer wall, near the top.
    const double tx = right ? body.right() - 4 : body.left() + 4;
    tri.moveTo(tx - 2.5, 104);
    tri.lineTo(tx + 2.5, 104);
    tri.lineTo(tx, 108.5);
    tri.closeSubpath();
    m_p.fillPath(tri, QColor(120, 120, 124));
}

void BoardPainter::drawJumperColumns()
{
    for (int side = 0; side < 2; ++side) {
        const double cx = columnCentre(side);
        for (const PortBlock& block : kBlocks) {
            const auto rows = rowCentres(block);
            // One base wraps the five mode rows and one wraps the two load rows, each reaching 5.3
            // beyond its end row centres.
            headerBase(QRectF(cx - 11, rows[0] - 5.3, 22, rows[4] - rows[0] + 10.6));
            headerBase(QRectF(cx - 11, rows[5] - 5.3, 22, rows[6] - rows[5] + 10.6));
            for (size_t r = 0; r < rows.size(); ++r) {
                // A closed row's 21-wide shunt covers both posts, whose extents span ±(6 + 2.2);
                // an open row shows the two bare posts.
                if (kRowClosed[r]) {
                    shunt(QRectF(cx - 10.5, rows[r] - 4.3, 21, 8.6));
                } else {
                    pinPost(QPointF(cx - kPinPitch / 2, rows[r]));
                    pinPost(QPointF(cx + kPinPitch / 2, rows[r]));
                }
            }
        }
    }
}

void BoardPainter::drawAddressHeader()
{
    // Bases, posts and shunts stay inside the header band from 423 to 454.5: posts sit at 431 and
    // 446.5, and shunts run from 425.5 to 452.
    const double top = kHeaderTop + 1.5, bottom = kHeaderBottom - 1.5;
    // The first six positions share one strip from 77.5 to 138.5; the two layout-space positions
    // each get a base of their own.
    headerBase(QRectF(kHeaderX[0] - 5.5, top, kHeaderX[5] - kHeaderX[0] + 11, bottom - top));
    headerBase(QRectF(kHeaderX[6] - 5.5, top, 11, bottom - top));
    headerBase(QRectF(kHeaderX[7] - 5.5, top, 11, bottom - top));
    const double pinTop = kHeaderTop + 8, pinBottom = kHeaderBottom - 8;
    for (size_t i = 0; i < kHeaderX.size(); ++i) {
        const double x = kHeaderX[i];
        if (kHeaderClosed[i]) {
            shunt(QRectF(x - 4.3, pinTop - 5.5, 8.6, pinBottom - pinTop + 11));
        } else {
            pinPost(QPointF(x, pinTop));
            pinPost(QPointF(x, pinBottom));
        }
    }
}

void BoardPainter::drawChips()
{
    quadFlatPack(QRectF(127, 171, 50, 50), 16,
                 {QStringLiteral("16C554"), QStringLiteral("CQ64"), QStringLiteral("0341")});
    quadFlatPack(QRectF(423, 171, 50, 50), 16,
                 {QStringLiteral("16C554"), QStringLiteral("CQ64"), QStringLiteral("0341")});
    plcc(QRectF(248.5, 253, 100, 100), 21,
         {QStringLiteral("KELDO"), QStringLiteral("TRL8-C1"), QStringLiteral("0342 A")});
    // One eight-pin package per port block on each side sits 96 from the image edge, centred on
    // the block middle. On the left its leads span x 84–88, where drawTraces lands the connector
    // lines at 86, and x 104–108, where the jumper lines start at 106.
    for (int side = 0; side < 2; ++side) {
        const double cx = side == 0 ? 96 : photoWidth - 96;
        for (const PortBlock& block : kBlocks) {
            const double mid = blockMiddle(block);
            smallOutline(QRectF(cx - 8, mid - 17, 16, 34), 8, true, QStringLiteral("3160E"));
        }
    }
    smallOutline(QRectF(274, 384, 50, 15), 10, false, QStringLiteral("74HCT245"));
    smallOutline(QRectF(281, 186, 36, 14), 7, false, QStringLiteral("HC4060"));
    crystal(QRectF(274, 83, 50, 18), QStringLiteral("14.7456"));
}

void BoardPainter::drawSmallParts()
{
    const QColor cap(178, 146, 98), res(28, 28, 30);
    for (int side = 0; side < 2; ++side) {
        auto m = [side](double x, double y) { return QPointF(side == 0 ? x : photoWidth - x, y); };
        const bool flip = side == 1;
        // The left network is placed directly; its mirror is built by hand because resistorNetwork
        // takes a rectangle, which m cannot mirror.
        resistorNetwork(flip ? QRectF(photoWidth - 133, 250, 9, 64) : QRectF(124, 250, 9, 64),
                        QStringLiteral("A103J"));
        // Every other part on this side is placed through m, so the right side mirrors them about
        // the vertical centre line.
        for (double y : {258.0, 276.0, 294.0, 312.0})
            chipPart(m(150, y), false, res);
        for (double y : {350.0, 372.0, 394.0})
            chipPart(m(140, y), false, cap);
        chipPart(m(166, 338), true, cap);
        chipPart(m(120, 140), true, cap);
        chipPart(m(150, 124), false, cap);
        chipPart(m(170, 142), false, res);
        chipPart(m(186, 250), true, res);
        tantalum(m(166, 372), true);
        chipPart(m(119, 420 - 8), false, cap);
    }
    for (double x : {262.0, 280.0, 318.0, 336.0})
        chipPart(QPointF(x, 118), true, cap);
    for (double x : {262.0, 336.0})
        chipPart(QPointF(x, 194), true, res);
    chipPart(QPointF(299, 216), false, cap);
    chipPart(QPointF(258, 372), true, cap);
    chipPart(QPointF(340, 372), true, cap);
    tantalum(QPointF(214, 446), false);
    tantalum(QPointF(386, 446), false);
    tantalum(QPointF(256, 62), false);
    tantalum(QPointF(344, 62), false);
    for (double x : {420.0, 436.0, 452.0})
        chipPart(QPointF(x, 452), true, res);
    resistorNetwork(QRectF(470, 440, 64, 9), QStringLiteral("A472J"));

    // Serial number sticker.
    const QRectF sticker(420, 486, 92, 20);
    QPainterPath p;
    p.addRoundedRect(sticker, 2, 2);
    // A sticker lies flat, so its shadow height is only 1.5.
    castShadow(p, 1.5);
    m_p.setPen(QPen(QColor(200, 200, 196), 0.6));
    m_p.setBrush(verticalGradient(sticker, {{0, QColor(250, 250, 246)}, {1, QColor(226, 226, 220)}}));
    m_p.drawPath(p);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(8);
    m_p.setFont(font);
    m_p.setPen(QColor(40, 40, 44));
    m_p.drawText(sticker.adjusted(0, 1, 0, 0), Qt::AlignCenter, QStringLiteral("S/N 0412-0873"));
}

// ---- final photograph ----------------------------------------------------------------------

QImage BoardPainter::compose()
{
    // All three painters are ended before their images are read. After this the draw methods can
    // no longer paint, so compose must come last.
    m_b.end();
    m_s.end();
    m_p.end();

    // The board layer is the base. Shadows go on before the parts, so the parts cover them and the
    // shadows only darken the board.
    QImage photo = m_board;
    {
        QPainter p(&photo);
        // Shadows are blurred with radius 2 and laid at 60% opacity, on top of their own alpha of
        // 170.
        p.setOpacity(0.6);
        p.drawImage(0, 0, blurred(m_shadows, 2));
        p.setOpacity(1);
        p.drawImage(0, 0, m_parts);
        // Light from the upper left, falling off toward the far corner.
        QRadialGradient light(QPointF(140, 90), 720);
        light.setColorAt(0, QColor(255, 255, 240, 34));
        light.setColorAt(0.55, QColor(255, 255, 255, 0));
        light.setColorAt(1, QColor(0, 0, 0, 60));
        p.fillRect(photo.rect(), light);
    }
    // A little softness and sensor noise, the same on every run.
    QImage soft = blurred(photo, 1);
    std::mt19937 random(104);
    std::normal_distribution<double> noise(0, 2.2);
    // RGB32 output has no alpha channel, and qRgb writes full opacity.
    QImage out(photo.size(), QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(photo.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(soft.constScanLine(y));
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            // One noise sample per pixel is shared by the three channels, so the grain is grey.
            // Samples are drawn in row-major order, so the pattern depends on the image size.
            const double n = noise(random);
            auto mix = [&](int ca, int cb) {
                // The mix is 70% sharp plus 30% soft plus noise, rounded and clamped to 0–255: 200
                // and 100 with noise 1.6 give 140 + 30 + 1.6 = 171.6, which becomes 172.
                return std::clamp(int(std::lround(ca * 0.7 + cb * 0.3 + n)), 0, 255);
            };
            o[x] = qRgb(mix(qRed(a[x]), qRed(b[x])), mix(qGreen(a[x]), qGreen(b[x])),
                        mix(qBlue(a[x]), qBlue(b[x])));
        }
    }
    return out;
}
