#include "wordproc/Bearbeiten.h"

#include "common/Schriftdialog.h"
#include "platform/doccontrol/DocControl.h"

#include "platform/ui/Dialoge.h"

#include <QCursor>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

using gemeinsam::schriftVon;

using ui::DateiDialog;
using ui::DateiErgebnis;
using ui::MsgBox;
using ui::Schrift;
using ui::dialoge;
using ui::vbOKOnly;

namespace wp {

void EditCut(DocControl &tx) { tx.eingabe().cut(); }
void EditCopy(DocControl &tx) { tx.eingabe().copy(); }
void EditPaste(DocControl &tx) { tx.eingabe().paste(); }

void EditDelete(DocControl &tx)
{
    QTextCursor c = tx.textCursor();
    if (c.hasSelection())
        c.removeSelectedText();
    else
        c.deleteChar();
    tx.setTextCursor(c);
}

void EditSelectAll(DocControl &tx)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    tx.setSelStart(0);
    tx.setSelLength(-1);
    QGuiApplication::restoreOverrideCursor();
}

namespace {
// The colour of the selection; invalid when it has several.
QColor farbeDerAuswahl(const QTextCursor &c, int kind)
{
    auto farbe = [kind](const QTextCharFormat &f) {
        return kind == 1 ? f.foreground().color() : f.background().color();
    };
    if (!c.hasSelection())
        return farbe(c.charFormat());
    QTextCursor p(c.document());
    p.setPosition(c.selectionStart() + 1);
    const QColor erste = farbe(p.charFormat());
    for (int pos = c.selectionStart() + 2; pos <= c.selectionEnd(); ++pos) {
        p.setPosition(pos);
        if (farbe(p.charFormat()) != erste)
            return {};
    }
    return erste;
}
} // namespace

void ChooseColor(DocControl &tx, int kind, QWidget *parent)
{
    const QColor vorher = farbeDerAuswahl(tx.textCursor(), kind);
    const std::optional<QColor> neu = dialoge().farbe(vorher.isValid() ? vorher : QColor(Qt::black), parent);
    if (!neu || !neu->isValid() || (vorher.isValid() && *neu == vorher))
        return;
    QTextCharFormat aenderung;
    if (kind == 1)
        aenderung.setForeground(*neu);
    else
        aenderung.setBackground(*neu);
    tx.mergeCurrentCharFormat(aenderung);
}

namespace {
// The installed family the text is shown in, as the format bar and the font lists name it (with
// its foundry where several have it): a name the system stands another family in for (a
// document's "Times", say) is no entry of theirs.
QString angezeigteFamilie(const QFont &schrift)
{
    const QString familie = QFontInfo(schrift).family();
    return familie.isEmpty() ? schrift.family() : familie;
}
} // namespace

void FormatCharacter(DocControl &tx, QWidget *parent)
{
    // the font at the caret as the text shows it: what the characters do not set themselves comes
    // from the document's font (as in the format bar)
    const QTextCharFormat f = tx.textCursor().charFormat();
    const QFont schrift = f.font().resolve(tx.document()->defaultFont());
    const QColor farbe = f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(Qt::black);
    Schrift start = schriftVon(schrift, farbe);
    start.name = angezeigteFamilie(schrift);
    const std::optional<Schrift> s = dialoge().schrift(start, parent);
    if (!s)
        return;
    // only what was changed in the dialog: the rest of the text keeps its own fonts (the name a
    // document gives, "Times" say, not the family standing in for it), sizes and styles
    QTextCharFormat neu;
    if (!s->name.isEmpty() && s->name != start.name)
        neu.setFontFamilies({s->name});
    if (s->groesse > 0 && !qFuzzyCompare(s->groesse, start.groesse))
        neu.setFontPointSize(s->groesse);
    if (s->fett != start.fett)
        neu.setFontWeight(s->fett ? QFont::Bold : QFont::Normal);
    if (s->kursiv != start.kursiv)
        neu.setFontItalic(s->kursiv);
    if (s->unterstrichen != start.unterstrichen)
        neu.setFontUnderline(s->unterstrichen);
    if (s->durchgestrichen != start.durchgestrichen)
        neu.setFontStrikeOut(s->durchgestrichen);
    if (s->farbe.isValid() && s->farbe != start.farbe)
        neu.setForeground(s->farbe);
    if (!neu.properties().isEmpty())
        tx.mergeCurrentCharFormat(neu);
}

void SetList(DocControl &tx, int index)
{
    if (index >= 3 && index <= 7) {
        tx.setNumberingKind(index);
        tx.setListType(4);
    } else {
        tx.setListType(2);
    }
}

void ChangeListIndent(DocControl &tx, bool raise)
{
    const int typ = tx.ListType();
    QTextCursor schritt(tx.document());
    schritt.beginEditBlock();
    if (typ == 2 || typ == 4) {
        const int ebeneIndex = typ == 2 ? 2 : 3, textIndex = typ == 2 ? 3 : 4, zeichenIndex = typ == 2 ? 5 : 9;
        const int ebene = tx.ListAttribute(typ, ebeneIndex);
        const int text = tx.ListAttribute(typ, textIndex), zeichen = tx.ListAttribute(typ, zeichenIndex);
        const int schrittweite = (raise ? 1 : -1) * (text - zeichen);
        // past the first or the last level nothing moves
        const int neu = ebene + (raise ? 1 : -1);
        if (neu >= 1 && neu <= 9) {
            tx.setListAttribute(typ, ebeneIndex, neu);
            tx.setListAttribute(typ, textIndex, text + schrittweite);
            tx.setListAttribute(typ, zeichenIndex, zeichen + schrittweite);
        }
    }
    tx.setListType(typ);
    schritt.endEditBlock();
}

void InsertPageBreak(DocControl &tx) { tx.setSelText(QString(QChar(12))); }

bool InsertImageFile(DocControl &tx, const QString &file, bool asCharacter)
{
    QImage bild(file);
    if (bild.isNull())
        return false;
    static int s_nummer = 0;
    const QString name = QStringLiteral("bild%1_%2").arg(++s_nummer).arg(QFileInfo(file).fileName());
    tx.document()->addResource(QTextDocument::ImageResource, QUrl(name), bild);
    QTextImageFormat f;
    f.setName(name);
    f.setWidth(bild.width());
    f.setHeight(bild.height());
    // a picture beside the text goes 1000 twips right of the text's left edge and 1000 twips below
    // the top of what is visible now
    const int oben = tx.ScrollPosY();
    QTextCursor c = tx.textCursor();
    c.insertImage(f);
    if (!asCharacter) {
        c.setPosition(c.position() - 1, QTextCursor::KeepAnchor);
        tx.setTextCursor(c);
        tx.ObjectPlace(1000, oben + 1000);
        return true;
    }
    tx.setTextCursor(c);
    return true;
}

void InsertImage(DocControl &tx, bool asCharacter, QWidget *parent)
{
    DateiDialog d;
    d.titel = QStringLiteral("Bild einfügen");
    d.filter = QStringLiteral("Bilder|*.png;*.jpg;*.jpeg;*.bmp;*.gif");
    d.eltern = parent;
    const std::optional<DateiErgebnis> e = dialoge().oeffnen(d);
    if (!e)
        return;
    if (!InsertImageFile(tx, e->pfad, asCharacter))
        MsgBox(QStringLiteral("Kann Bild nicht einfügen: ") + e->pfad
                   + QStringLiteral(". Error Die Datei ist kein lesbares Bild."),
               vbOKOnly, QString(), parent);
}

namespace {
// Selects from the start of cell (r1, c1) to the end of cell (r2, c2) of the table at the input
// position (0-based); a selection over several cells takes whole cells.
void zellenMarkieren(DocControl &tx, int r1, int c1, int r2, int c2)
{
    QTextCursor c = tx.textCursor();
    QTextTable *t = c.currentTable();
    if (!t)
        return;
    if (r1 < 0)
        r1 = t->cellAt(c).row(), r2 = r1;
    if (c1 < 0)
        c1 = t->cellAt(c).column(), c2 = c1;
    c.setPosition(t->cellAt(r1, c1).firstPosition());
    c.setPosition(t->cellAt(qMin(r2, t->rows() - 1), qMin(c2, t->columns() - 1)).lastPosition(),
                  QTextCursor::KeepAnchor);
    tx.setTextCursor(c);
}
} // namespace

void SelectTableCell(DocControl &tx) { zellenMarkieren(tx, -1, -1, -1, -1); }

void SelectTableRow(DocControl &tx)
{
    if (tx.TableAtInputPos())
        zellenMarkieren(tx, -1, 0, -1, tx.TableColumns() - 1);
}

void SelectTable(DocControl &tx)
{
    if (tx.TableAtInputPos())
        zellenMarkieren(tx, 0, 0, tx.TableRows() - 1, tx.TableColumns() - 1);
}

} // namespace wp
