#pragma once
// A PDF of the given number of pages, 45 lines of German text each, written once with Qt's PDF writer
// and kept for later runs.
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

inline QString pdfMuster(const QString &pfad, int seiten)
{
    if (QFile::exists(pfad))
        return pfad;
    QPdfWriter w(pfad);
    w.setResolution(300);
    QPainter p(&w);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(10);
    p.setFont(f);
    for (int s = 1; s <= seiten; ++s) {
        if (s > 1)
            w.newPage();
        for (int z = 0; z < 45; ++z)
            p.drawText(250, 300 + z * 70,
                       QString("Seite %1, Zeile %2: Die Stra\u00dfe f\u00fchrt am Fluss ent-").arg(s).arg(z + 1));
    }
    p.end();
    return pfad;
}
