// The paragraph lines and the tables' grid lines are drawn from the part of the document in
// sight: what they draw into a part must be what drawing the whole document puts there.
#include "platform/doccontrol/Absatzlinien.h"
#include "platform/doccontrol/Document.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

const QString kText = QStringLiteral("Ein Absatz mit Text, der eine Zeile und mehr füllt, damit die Seiten voll werden. ");

// Paragraphs, a long table without borders over a page end, joined boxes over a page end and a
// second small table.
void fuellen(wp::Document &d)
{
    QTextDocument &doc = *d.textDocument();
    QTextCursor c(&doc);
    for (int i = 0; i < 30; ++i) {
        if (i > 0)
            c.insertBlock();
        c.insertText(kText.repeated(1 + i % 3));
        if (i == 8 || i == 25) {
            QTextTableFormat tf;
            tf.setBorder(0);
            tf.setCellPadding(2);
            QTextTable *t = c.insertTable(i == 8 ? 70 : 3, 3, tf);
            for (int z = 0; z < t->rows(); ++z)
                t->cellAt(z, z % 3).firstCursorPosition().insertText(QStringLiteral("Zelle %1").arg(z));
            c.movePosition(QTextCursor::End);
        }
    }
    // a joined box around paragraphs 10..24 (longer than a window below)
    QTextCursor sel(doc.findBlockByNumber(0));
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().startsWith(kText) && !QTextCursor(b).currentTable()) {
            static int n = 0;
            if (++n == 10)
                sel = QTextCursor(b);
            if (n == 24) {
                sel.setPosition(b.position() + 1, QTextCursor::KeepAnchor);
                break;
            }
        }
    d.setFrameStyle(sel, 1 | 2 | 4 | 8 | 32 | 128);
    d.setFrameLineWidth(sel, 30);
    d.setFrameDistance(sel, 3600); // farther from the text than the painter looks around the clip
}

// What the painter draws into the part of the document (document coordinates), as a picture of
// that part.
QImage bild(const QTextDocument &doc, const QRect &ausschnitt, bool gitter)
{
    QImage b(ausschnitt.size(), QImage::Format_RGB32);
    b.fill(Qt::white);
    QPainter p(&b);
    p.translate(-ausschnitt.topLeft());
    p.setClipRect(ausschnitt);
    if (gitter)
        wp::paintTableGrid(p, doc, ausschnitt);
    else
        wp::paintParagraphLines(p, doc, ausschnitt);
    return b;
}

// The rows and columns of a picture that hold a line (dotted lines need not start their dots in
// the same place when drawn in parts).
QList<int> linien(const QImage &b)
{
    QList<int> z;
    for (int y = 0; y < b.height(); ++y) {
        int n = 0;
        for (int x = 0; x < b.width(); ++x)
            n += b.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        z.append(n >= 20 ? y : -1);
    }
    for (int x = 0; x < b.width(); ++x) {
        int n = 0;
        for (int y = 0; y < b.height(); ++y)
            n += b.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        z.append(n >= 20 ? x : -1);
    }
    return z;
}

} // namespace

TEST(WpSichtbar, LinesDrawnInAPartAreThoseOfTheWholeDocument)
{
    wp::Document d;
    fuellen(d);
    ASSERT_GE(d.CurrentPages(), 4);
    QTextDocument &doc = *d.textDocument();
    const QSizeF seite = d.pageSize();
    const QSize groesse(int(seite.width()), int(seite.height() * d.CurrentPages()));
    const QRect alles(QPoint(0, 0), groesse);
    for (const bool gitter : {true, false}) {
        const QImage ganz = bild(doc, alles, gitter);
        QImage weiss(groesse, QImage::Format_RGB32);
        weiss.fill(Qt::white);
        ASSERT_NE(ganz, weiss) << gitter; // there are lines to compare
        // windows of a third of a page, in small steps over every page and between them
        for (int oben = 0; oben < groesse.height(); oben += groesse.height() / d.CurrentPages() / 16) {
            const QRect teil = QRect(0, oben, groesse.width(), int(seite.height() / 3)).intersected(alles);
            if (gitter)
                ASSERT_EQ(linien(bild(doc, teil, gitter)), linien(ganz.copy(teil))) << "grid at " << oben;
            else
                ASSERT_EQ(bild(doc, teil, gitter), ganz.copy(teil)) << "paragraph lines at " << oben;
        }
    }
}
