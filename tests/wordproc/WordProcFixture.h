#pragma once
// A loaded word-processor frame on the test display with one "Namenlos" document; every box goes
// to the scripted dialogs, and a scratch folder takes the files.
#include <gtest/gtest.h>

#include "platform/doccontrol/DocControl.h"
#include "platform/ui/ScriptedDialoge.h"
#include "support/TestEnv.h"
#include "wordproc/frmMDIChild.h"
#include "wordproc/frmMDIParent.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QWindow>
#include <QLocale>
#include <QPointer>

class WordProcFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // a message with OK alone needs no answer; every other box does
        dialoge.beiFehlenderAntwort = [](const ui::ScriptedDialoge::Box &b) {
            if (b.art != ui::ScriptedDialoge::Art::Meldung || b.knoepfe != ui::vbOKOnly)
                ADD_FAILURE() << "no answer for box: " << b.titel.toStdString() << " / " << b.text.toStdString();
        };
        ordner = testenv::tempFolder() + QStringLiteral("/wp_") + QString::number(++s_lauf) + QLatin1Char('/');
        QDir().mkpath(ordner);
        frame = new wp::frmMDIParent(nullptr);
        frame->laden(QString());
        frame->resize(1000, 700);
        frame->show();
    }
    void TearDown() override
    {
        delete frame.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    wp::frmMDIChild *aktiv() const { return frame->ActiveForm(); }
    wp::DocControl &tx() const { return *aktiv()->TXTextControl1; }
    // The document's text as typed by a user.
    void tippen(const QString &text) const;
    QString pfad(const QString &name) const { return ordner + name; }
    // The frame as the screen shows it, once the event loop has painted what is due.
    QImage fensterBild() const;
    // The same after every widget of the frame was painted anew whole.
    QImage ganzNeuGemalt() const;

    ui::ScriptedDialoge dialoge;
    QPointer<wp::frmMDIParent> frame;
    QString ordner;
    static inline int s_lauf = 0;
};

// German numbers in the dialogs while it lives.
struct Deutsch {
    Deutsch() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~Deutsch() { QLocale::setDefault(QLocale::c()); }
};

#include <QKeyEvent>
// Each character as a key press with its text (umlauts included).
inline void WordProcFixture::tippen(const QString &text) const
{
    for (QChar c : text) {
        const int key = c.isLetter() ? int(c.toUpper().unicode()) : int(c.unicode());
        QKeyEvent druck(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(aktiv()->TXTextControl1, &druck);
        QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(aktiv()->TXTextControl1, &los);
    }
}

inline QImage WordProcFixture::fensterBild() const
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return frame->windowHandle()->screen()->grabWindow(frame->winId()).toImage();
}

inline QImage WordProcFixture::ganzNeuGemalt() const
{
    for (QWidget *w : frame->findChildren<QWidget *>())
        w->update();
    frame->update();
    return fensterBild();
}
