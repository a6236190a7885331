/*
 * Draws the program's icon into a transparent pixmap of size by size logical pixels, multiplied by
 * the device pixel ratio so it stays sharp on dense screens. Every coordinate is a fraction of
 * size, so one drawing serves any size.
 */
#include "Logo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace lvapp {

QPixmap ProgramPicture(int size, qreal devicePixelRatio)
{
    // For example, size 32 at ratio 2 gives 64×64 device pixels, while painting still uses 0..32.
    QPixmap pm(QSize(size, size) * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;

    // A deep blue tile with a lyre-like pair of beamed notes and a gold chord arc.
    QLinearGradient bg(0, 0, 0, s);
    bg.setColorAt(0, QColor(0x2F, 0x6F, 0xD6));
    bg.setColorAt(1, QColor(0x0B, 0x2A, 0x6B));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(1, 1, s - 2, s - 2), s * 0.18, s * 0.18);

    p.setPen(QPen(QColor(0xF5, 0xC5, 0x42), s * 0.05, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree: the arc starts at 20° and sweeps 140°
    // counter-clockwise over the top.
    p.drawArc(QRectF(s * 0.14, s * 0.12, s * 0.72, s * 0.5), 20 * 16, 140 * 16);

    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const qreal r = s * 0.1;
    p.drawEllipse(QPointF(s * 0.33, s * 0.74), r * 1.25, r);
    p.drawEllipse(QPointF(s * 0.69, s * 0.66), r * 1.25, r);
    // The stems overlap each head's right edge; the beam joins their tops, 0.09 of the size thick
    // at both ends.
    p.drawRect(QRectF(s * 0.43, s * 0.34, s * 0.05, s * 0.41));
    p.drawRect(QRectF(s * 0.79, s * 0.26, s * 0.05, s * 0.41));
    QPainterPath beam;
    beam.moveTo(s * 0.43, s * 0.34);
    beam.lineTo(s * 0.84, s * 0.26);
    beam.lineTo(s * 0.84, s * 0.35);
    beam.lineTo(s * 0.43, s * 0.43);
    beam.closeSubpath();
    p.drawPath(beam);
    return pm;
}

} // namespace lvapp
