// The interactive dialog service with real Qt dialogs, answered by a timer as a user would.
#include "platform/ui/InteraktiveDialoge.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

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
        EXPECT_EQ(box->defaultButton()->text(), "Nein");
        knopf(box, "Abbrechen")->click();
    });
    EXPECT_EQ(d.meldung("Speichern?", vbYesNoCancel | vbQuestion | vbDefaultButton2, "Frage"), vbCancel);
    texte.sort();
    EXPECT_EQ(texte, QStringList({"Abbrechen", "Ja", "Nein"}));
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
