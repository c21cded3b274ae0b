// The font viewer over the system's real fonts: its kinds against fontconfig's own answer, the
// sample's size and text, and "&Font übernehmen" on the active document.
#include "WordProcFixture.h"

#include "wordproc/Schriftarten.h"
#include "wordproc/frmFontViewer.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTextCursor>

using namespace wp;

using ui::vbNo;

namespace {

// The first family name of every font fontconfig's own lister finds for these patterns.
QSet<QString> fcList(const QStringList &muster)
{
    // Runs fc-list once per pattern and prints only the first family name of each matching font,
    // one per line. Names from all patterns go into one set, so a family found twice counts once,
    // and an empty pattern list gives an empty set. Each run gets 30 seconds; a timeout fails the
    // expectation, but whatever output was read is still used.
    QSet<QString> namen;
    for (const QString &m : muster) {
        QProcess p;
        p.start(QStringLiteral("fc-list"), {QStringLiteral("--format"), QStringLiteral("%{family[0]}\\n"), m});
        EXPECT_TRUE(p.waitForFinished(30000)) << m.toStdString();
        for (const QString &z : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            namen.insert(z);
    }
    return namen;
}

// Texts in row order, so the list's order can be checked as well as its contents.
QStringList eintraege(const QListWidget &l)
{
    QStringList s;
    for (int i = 0; i < l.count(); ++i)
        s << l.item(i)->text();
    return s;
}

class FontViewer : public WordProcFixture
{
protected:
    // Deletes a viewer that is still open before the base teardown runs. The QPointer turns null
    // when the viewer is destroyed elsewhere, for example by "&Zurück" or together with the frame,
    // and deleting a null pointer has no effect.
    void TearDown() override
    {
        delete viewer.data();
        WordProcFixture::TearDown();
    }
    // Opens the viewer through the toolbar's "Schriften" button and fetches the open instance from
    // offen(). The result is null if no viewer opened, which each test asserts against.
    frmFontViewer *oeffnen()
    {
        frame->Toolbar1_ButtonClick(QStringLiteral("Schriften"));
        viewer = frmFontViewer::offen();
        return viewer;
    }
    QPointer<frmFontViewer> viewer;
};

} // namespace

TEST_F(FontViewer, KindsAreFontconfigsAnswer)
{
    frmFontViewer *v = oeffnen();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->lblCaption->text(), "Font - Viewer");
    // On opening, the first option is checked and FontTypeFilter holds 4, the same value the first
    // case row expects.
    EXPECT_TRUE(v->optFontTypes[0]->isChecked());
    EXPECT_EQ(FontTypeFilter, 4);

    // Each row gives an option button index, the FontTypeFilter value clicking it must set, and
    // the fontconfig patterns whose families the list must equal. Option 2 has no patterns, so its
    // list must be empty. Option 4 uses ":", which matches every font.
    struct Fall { int option; int filter; QStringList muster; };
    const Fall faelle[] = {
        {0, 4, {":outline=true:fontformat=TrueType", ":outline=true:fontformat=CFF"}},
        {1, 1, {":outline=false"}},
        {2, 2, {}},
        {3, 0, {":outline=true:fontformat=Type 1", ":outline=true:fontformat=CID Type 1"}},
        {4, -1, {":"}},
    };
    for (const Fall &f : faelle) {
        v->optFontTypes[f.option]->click();
        EXPECT_EQ(FontTypeFilter, f.filter) << f.option;
        const QStringList liste = eintraege(*v->ctrLstFonts);
        const QSet<QString> erwartet = fcList(f.muster);
        // The list is checked three ways: as a set for its contents, by size for duplicates, and
        // against a case-insensitive sort for its order. The count label shows the family count
        // followed by " Schriften gefunden!".
        EXPECT_EQ(QSet<QString>(liste.begin(), liste.end()), erwartet) << f.option;
        EXPECT_EQ(liste.size(), erwartet.size()) << "each family once: " << f.option;
        EXPECT_EQ(v->lblFontsCount->text(), QString::number(erwartet.size()) + " Schriften gefunden!");
        QStringList sortiert = liste;
        std::sort(sortiert.begin(), sortiert.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        EXPECT_EQ(liste, sortiert) << f.option;
        // An empty list leaves no sample and no size text. Otherwise the refill selects the first
        // row and resets the size to 30 points.
        if (liste.isEmpty()) {
            EXPECT_TRUE(v->picFontSample->leer()) << f.option;
            EXPECT_TRUE(v->lblFontInfos[0]->text().isEmpty());
        } else {
            EXPECT_EQ(v->ctrLstFonts->currentRow(), 0) << f.option;
            EXPECT_EQ(v->lblFontInfos[0]->text(), "30 Punkte") << f.option;
        }
    }
    // the families the tests rely on elsewhere
    v->optFontTypes[0]->click();
    EXPECT_TRUE(eintraege(*v->ctrLstFonts).contains("DejaVu Sans"));
    EXPECT_EQ(v->lblFontInfos[1]->text(), v->picFontSample->font().family() + "  (TrueType)");
    EXPECT_EQ(Schriftart_von("Type 1", true), 0);
    EXPECT_EQ(Schriftart_von("TrueType", false), 1);
}

TEST_F(FontViewer, SizeBarSampleTextAndOptionReset)
{
    frmFontViewer *v = oeffnen();
    ASSERT_NE(v, nullptr);
    ASSERT_GT(v->ctrLstFonts->count(), 1);
    // The size bar runs from 8 to 120. The sample field starts as "Beispiel" and takes at most 15
    // characters.
    EXPECT_EQ(v->ctrVScroll->minimum(), 8);
    EXPECT_EQ(v->ctrVScroll->maximum(), 120);
    EXPECT_EQ(v->txtSample->text(), "Beispiel");
    EXPECT_EQ(v->txtSample->maxLength(), 15);
    struct Fall { int wert; int punkte; };
    // Points are 120 minus the bar value, with 1 as the floor. 8 gives 112, 90 gives 30, 119 gives
    // 1, and 120 would give 0 but shows 1. The sample font takes the same size.
    for (const Fall &f : {Fall{8, 112}, Fall{90, 30}, Fall{119, 1}, Fall{120, 1}}) {
        v->ctrVScroll->setValue(f.wert);
        EXPECT_EQ(v->lblFontInfos[0]->text(), QString::number(f.punkte) + " Punkte") << f.wert;
        EXPECT_EQ(v->picFontSample->font().pointSize(), f.punkte) << f.wert;
    }
    // another font at another size; the option's refill puts size 30 and the first font back
    v->ctrLstFonts->setCurrentRow(1);
    v->ctrVScroll->setValue(8);
    v->optFontTypes[4]->click();
    v->optFontTypes[0]->click();
    EXPECT_EQ(v->ctrLstFonts->currentRow(), 0);
    EXPECT_EQ(v->lblFontInfos[0]->text(), "30 Punkte");
    // 90 is the bar value for 30 points (120 − 90).
    EXPECT_EQ(v->ctrVScroll->value(), 90);

    // the sample is stored trimmed; emptied it stays empty until the next refill
    v->txtSample->setText("  Hallo  ");
    EXPECT_EQ(SampleText, "Hallo");
    v->txtSample->clear();
    EXPECT_EQ(SampleText, "");
    // A size change does not restore an emptied sample. The option click does, putting "Beispiel"
    // back into both the field and SampleText.
    v->ctrVScroll->setValue(80);
    EXPECT_EQ(SampleText, "");
    v->optFontTypes[0]->click();
    EXPECT_EQ(v->txtSample->text(), "Beispiel");
    EXPECT_EQ(SampleText, "Beispiel");
}

TEST_F(FontViewer, TakeOverSetsTheSelectionsFaceAndSizeAndStaysOpen)
{
    tippen("Hallo Welt");
    frmFontViewer *v = oeffnen();
    ASSERT_NE(v, nullptr);
    // An exact match for "DejaVu Serif" must exist. The bar value 100 stands for 20 points, by 120
    // − 100.
    const QList<QListWidgetItem *> treffer = v->ctrLstFonts->findItems("DejaVu Serif", Qt::MatchExactly);
    ASSERT_FALSE(treffer.isEmpty());
    v->ctrLstFonts->setCurrentItem(treffer[0]);
    v->ctrVScroll->setValue(100);   // 20 points
    // The selection covers "Hallo" (start 0, length 5). QTextCursor::charFormat reads the
    // character before the position, so position 3 checks an "l" inside the selection and position
    // 8 checks the "e" of "Welt" outside it.
    tx().setSelStart(0);
    tx().setSelLength(5);
    v->cmdUebernehmen->click();
    EXPECT_TRUE(v->isVisible());
    QTextCursor c(tx().document());
    c.setPosition(3);
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), "DejaVu Serif");
    EXPECT_EQ(c.charFormat().fontPointSize(), 20);
    c.setPosition(8);
    EXPECT_NE(c.charFormat().fontFamilies().toStringList().value(0), "DejaVu Serif");

    // without a document the button does nothing; "&Zurück" closes the viewer
    dialoge.antworte(vbNo);
    ASSERT_TRUE(aktiv()->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With no active form, the takeover click has nothing to act on, and the viewer stays visible.
    ASSERT_EQ(frame->ActiveForm(), nullptr);
    v->cmdUebernehmen->click();
    EXPECT_TRUE(v->isVisible());
    v->cmdZurueck->click();
    // The viewer closed by "&Zurück" is deleted in the deferred deletions; after that offen()
    // returns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmFontViewer::offen(), nullptr);
    // a viewer left open goes with the word processor
    oeffnen();
    ASSERT_NE(viewer, nullptr);
    // Deleting the frame destroys the viewer too, which shows as the guarded pointer turning null.
    delete frame.data();
    EXPECT_EQ(viewer, nullptr);
}
