// The interactive dialog service with real Qt dialogs, answered by a timer as a user would.
#include "platform/ui/InteraktiveDialoge.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFontDialog>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include "support/Schirmbild.h"
#include "support/TestEnv.h"

using ui::InteraktiveDialoge;
using ui::Schrift;
using ui::vbCancel;
using ui::vbDefaultButton2;
using ui::vbQuestion;
using ui::vbYesNoCancel;

namespace {
// Runs `handeln` on the modal dialog as soon as it is open (it must close it).
void beimNaechstenDialog(std::function<void(QWidget *)> handeln)
{
    auto *t = new QTimer;
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, [t, handeln] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            t->stop();
            t->deleteLater();
            handeln(w);
        }
    });
    t->start();
}

// Waits (with events) until the condition holds, at most a few seconds.
bool waitForTrue(const std::function<bool()> &bedingung)
{
    for (int i = 0; i < 300; ++i) {
        if (bedingung())
            return true;
        QTest::qWait(10);
    }
    return bedingung();
}

QAbstractButton *knopf(QWidget *w, const QString &text)
{
    for (auto *b : w->findChildren<QAbstractButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}
} // namespace

TEST(InteraktiveDialoge, MeldungMitDeutschenKnoepfen)
{
    InteraktiveDialoge d;
    QStringList texte;
    beimNaechstenDialog([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_TRUE(box);
        for (auto *b : box->buttons())
            texte << b->text();
        EXPECT_EQ(box->windowTitle(), "Frage");
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->defaultButton()->text(), "&Nein");
        knopf(box, "&Abbrechen")->click();
    });
    EXPECT_EQ(d.meldung("Speichern?", vbYesNoCancel | vbQuestion | vbDefaultButton2, "Frage"), vbCancel);
    texte.sort();
    EXPECT_EQ(texte, QStringList({"&Abbrechen", "&Ja", "&Nein"}));
}

// The buttons of a question answer to their letters, Alt+J, Alt+N and Alt+A, as typed.
TEST(InteraktiveDialoge, FrageAntwortetAufAltUndBuchstaben)
{
    const struct {
        Qt::Key taste;
        ui::MsgErgebnis antwort;
    } faelle[] = {{Qt::Key_N, ui::vbNo}, {Qt::Key_J, ui::vbYes}, {Qt::Key_A, vbCancel}};
    for (const auto &f : faelle) {
        InteraktiveDialoge d;
        beimNaechstenDialog([&](QWidget *w) {
            w->activateWindow();
            QTest::qWaitForWindowActive(w);
            if (f.taste == Qt::Key_N)
                testenv::schirmbild("frage");
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, f.taste, Qt::AltModifier);
            QPointer<QWidget> box(w);
            QTimer::singleShot(1000, [box] { // so a fault cannot block the test
                if (box && box->isVisible())
                    static_cast<QDialog *>(box.data())->reject();
            });
        });
        EXPECT_EQ(d.meldung("Speichern?", vbYesNoCancel | vbQuestion, "Frage"), f.antwort) << char(f.taste);
    }
}

TEST(InteraktiveDialoge, EingabeUndAbbruch)
{
    InteraktiveDialoge d;
    beimNaechstenDialog([](QWidget *w) {
        auto *dlg = qobject_cast<QInputDialog *>(w);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->textValue(), "Vorgabe");
        dlg->setTextValue("neu");
        dlg->accept();
    });
    EXPECT_EQ(d.eingabe("Name:", "Titel", "Vorgabe"), "neu");
    // a long caption is shown whole: the box is as wide as the caption needs
    int breite = 0;
    beimNaechstenDialog([&](QWidget *w) {
        breite = w->width();
        testenv::schirmbild("eingabe");
        static_cast<QDialog *>(w)->accept();
    });
    d.eingabe("Name:", "Hinzufügen zu Favoriten", "");
    QFont fett = QApplication::font();
    fett.setBold(true);
    EXPECT_GE(breite, QFontMetrics(fett).horizontalAdvance("Hinzufügen zu Favoriten") + 100);
    beimNaechstenDialog([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    EXPECT_FALSE(d.eingabe("Name:", "Titel", "Vorgabe").has_value());
}

TEST(InteraktiveDialoge, SchriftMitFarbe)
{
    InteraktiveDialoge d;
    Schrift start;
    start.name = "DejaVu Sans";
    start.groesse = 12;
    start.fett = true;
    start.durchgestrichen = true;
    start.farbe = QColor(1, 2, 3); // not in the list: kept as its own entry
    beimNaechstenDialog([](QWidget *w) {
        auto *farben = w->findChild<QComboBox *>();
        auto *fd = w->findChild<QFontDialog *>();
        ASSERT_TRUE(farben && fd);
        EXPECT_EQ(farben->currentData().value<QColor>(), QColor(1, 2, 3));
        farben->setCurrentIndex(farben->findText("Rot"));
        static_cast<QDialog *>(w)->accept();
    });
    const auto s = d.schrift(start);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->farbe, QColor(255, 0, 0));
    EXPECT_EQ(s->groesse, 12);
    EXPECT_TRUE(s->fett);
    EXPECT_TRUE(s->durchgestrichen);
    EXPECT_FALSE(s->kursiv);

    beimNaechstenDialog([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    EXPECT_FALSE(d.schrift(start).has_value());
}

// Esc in the font part ends the whole font dialog (it used to hide just that part).
TEST(InteraktiveDialoge, SchriftEscBeendetDenDialog)
{
    InteraktiveDialoge d;
    bool nochOffen = false;
    beimNaechstenDialog([&](QWidget *w) {
        auto *fd = w->findChild<QFontDialog *>();
        ASSERT_TRUE(fd);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(fd, &esc);
        QPointer<QWidget> dlg(w);
        QTimer::singleShot(1000, [&nochOffen, dlg] { // so a fault cannot block the test
            if (dlg && dlg->isVisible()) {
                nochOffen = true;
                static_cast<QDialog *>(dlg.data())->reject();
            }
        });
    });
    EXPECT_FALSE(d.schrift(Schrift{}).has_value());
    EXPECT_FALSE(nochOffen);
}

TEST(InteraktiveDialoge, Farbe)
{
    InteraktiveDialoge d;
    beimNaechstenDialog([](QWidget *w) {
        auto *dlg = qobject_cast<QColorDialog *>(w);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->currentColor(), QColor(0, 0, 128));
        dlg->setCurrentColor(QColor(10, 20, 30));
        dlg->accept();
    });
    EXPECT_EQ(d.farbe(QColor(0, 0, 128)), QColor(10, 20, 30));
}

// The file dialog lists sizes and dates in German also under another system language, and its
// size, type and date columns are not cut.
TEST(InteraktiveDialoge, DateilisteAufDeutschUndUngekuerzt)
{
    // the tests run under the C locale: the system's language is not German
    QTemporaryDir ordner;
    {
        QFile f(ordner.filePath("bericht.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(581632, 'x')); // 568 KiB
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 3, 9), QTime(14, 5)), QFileDevice::FileModificationTime));
        f.close();
    }
    InteraktiveDialoge d;
    QString groesse, datum;
    bool ungekuerzt = false;
    beimNaechstenDialog([&](QWidget *w) {
        auto *dlg = qobject_cast<QFileDialog *>(w);
        ASSERT_TRUE(dlg);
        QTreeView *liste = nullptr;
        for (auto *t : dlg->findChildren<QTreeView *>())
            if (t->isVisible() || !liste)
                liste = t;
        ASSERT_TRUE(liste);
        dlg->setViewMode(QFileDialog::Detail); // the view with sizes and dates
        liste = dlg->findChild<QTreeView *>("treeView");
        ASSERT_TRUE(liste);
        ASSERT_TRUE(waitForTrue([&] { return liste->isVisible(); }));
        QAbstractItemModel *m = liste->model();
        QModelIndex zeile;
        waitForTrue([&] {
            zeile = m->match(m->index(0, 0, liste->rootIndex()), Qt::DisplayRole, "bericht.txt", 1, Qt::MatchExactly).value(0);
            return zeile.isValid();
        });
        ASSERT_TRUE(zeile.isValid());
        groesse = m->index(zeile.row(), 1, zeile.parent()).data().toString();
        datum = m->index(zeile.row(), 3, zeile.parent()).data().toString();
        auto passt = [&] {
            for (int spalte = 1; spalte <= 3; ++spalte) {
                const QString text = m->index(zeile.row(), spalte, zeile.parent()).data().toString();
                if (liste->header()->sectionSize(spalte) < liste->fontMetrics().horizontalAdvance(text) + 8)
                    return false;
            }
            return true;
        };
        ungekuerzt = waitForTrue(passt); // the list is laid out when it is painted
        testenv::schirmbild("dateidialog");
        for (int spalte = 1; spalte <= 3 && !ungekuerzt; ++spalte)
            ADD_FAILURE() << "column " << spalte << ": " << liste->header()->sectionSize(spalte) << " for "
                          << m->index(zeile.row(), spalte, zeile.parent()).data().toString().toStdString();
        static_cast<QDialog *>(w)->reject();
    });
    d.oeffnen({.titel = "Öffnen", .ordner = ordner.path()});
    EXPECT_EQ(groesse, "568,0 kB");
    EXPECT_EQ(datum, "09.03.2026 14:05");
    EXPECT_TRUE(ungekuerzt);
}
