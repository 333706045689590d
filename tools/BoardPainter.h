#pragma once
// Draws a photograph-like picture of the eight-port PC/104 serial card, 600 x 555 pixels.
//
// The parts lie under the highlight rectangles of the main form, which are given in the
// 400 x 370 space of the scaled picture: toPhoto() multiplies by 1.5. Three layers keep the
// shading simple: the board with its copper and silkscreen, the blurred shadows that the parts
// cast, and the parts themselves.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class BoardPainter {
public:
    static constexpr int photoWidth = 600;
    static constexpr int photoHeight = 555;

    static QImage paint();

private:
    BoardPainter();

    void drawBoard();
    void drawTraces();
    void drawSilkscreen();
    void drawMountingHoles();
    void drawStackConnector();
    void drawPortConnector(bool right);
    void drawJumperColumns();
    void drawAddressHeader();
    void drawChips();
    void drawSmallParts();
    QImage compose();

    // Parts
    void castShadow(const QPainterPath& footprint, double height);
    void pinPost(const QPointF& centre);
    void headerBase(const QRectF& rect);
    void shunt(const QRectF& rect);
    void chipBody(const QRectF& body, double corner);
    void chipText(const QRectF& body, const QStringList& lines, double pixelSize, bool vertical = false);
    void quadFlatPack(const QRectF& body, int pinsPerSide, const QStringList& marking);
    void plcc(const QRectF& body, int pinsPerSide, const QStringList& marking);
    void smallOutline(const QRectF& body, int pinsPerSide, bool vertical, const QString& marking);
    void crystal(const QRectF& can, const QString& marking);
    void chipPart(const QPointF& centre, bool vertical, const QColor& body);
    void tantalum(const QPointF& centre, bool vertical);
    void resistorNetwork(const QRectF& body, const QString& marking);

    // Board
    void trace(std::initializer_list<QPointF> points, double width = 1.6);
    void via(const QPointF& centre);
    void silkText(const QPointF& centre, const QString& text, double pixelSize, double angle = 0);
    void silkOutline(const QRectF& rect);

    QImage m_board;
    QImage m_shadows;
    QImage m_parts;
    QPainter m_b; // board, copper, silkscreen
    QPainter m_s; // shadows
    QPainter m_p; // parts
};
