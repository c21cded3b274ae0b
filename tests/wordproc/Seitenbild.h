#pragma once
// Pages as small grey pictures, so that pictures drawn at different resolutions compare.
#include <QImage>
#include <cstdlib>

inline QImage thumb(const QImage &page)
{
    return page.convertToFormat(QImage::Format_Grayscale8)
        .scaled(60, 85, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The mean grey difference of two thumbs.
inline double difference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (a.width() * a.height());
}
