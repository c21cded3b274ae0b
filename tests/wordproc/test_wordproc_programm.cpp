// The word processor in the program itself, on a display of this test's own, driven by keys as a
// user does: Ctrl+T in the reading window opens the frame with "Namenlos"; German text typed in
// is saved, opened again and printed to a PDF file whose text is what was typed.
#include "ProgrammFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

TEST_F(TextverarbeitungImProgramm, TypeSaveReopenAndPrintToPdf)
{
    const QString lesen = starten();
    ASSERT_FALSE(lesen.isEmpty()) << "reading window\n" << ausgabe();

    // "&Textverarbeitung" (Ctrl+T): the frame with an empty document
    const QString frame = fensterMit(lesen, {"ctrl+t"}, " Textverarbeitung");
    ASSERT_FALSE(frame.isEmpty()) << "word processor\n" << ausgabe();
    QThread::msleep(500);
    EXPECT_TRUE(anzeige.xdo({"getwindowname", frame}).contains("Namenlos"))
        << anzeige.xdo({"getwindowname", frame}).toStdString();

    const QString text = QString::fromUtf8("Grüße aus Köln an die Straße");
    ASSERT_TRUE(eintippen(frame, text, 120)) << ausgabe();
    const QString brief = ordner + "/brief.txt";
    const QString speichern = fensterMit(frame, {"ctrl+s"}, "Speichern unter");
    ASSERT_FALSE(speichern.isEmpty()) << "save dialog\n" << ausgabe();
    dateiWaehlen(speichern, brief);
    ASSERT_TRUE(wartenAufDatei(brief)) << ausgabe();
    EXPECT_EQ(QString::fromUtf8(testenv::readFile(brief)).trimmed(), text);

    // opened again: a second window with the file's name in capitals
    const QString oeffnen = fensterMit(frame, {"ctrl+o"}, QString::fromUtf8("Öffnen"));
    ASSERT_FALSE(oeffnen.isEmpty()) << "open dialog\n" << ausgabe();
    dateiWaehlen(oeffnen, brief);
    ASSERT_FALSE(anzeige.fenster("BRIEF.TXT", 10000).isEmpty()) << ausgabe();

    // printed: the print dialog offers a PDF file named after the document
    const QString drucken = fensterMit(frame, {"ctrl+p"}, "Drucken|Print");
    ASSERT_FALSE(drucken.isEmpty()) << "print dialog\n" << ausgabe();
    QThread::msleep(500);
    anzeige.tasten(drucken, {"Return"});
    // in the working folder, which the program sets to its own
    const QString pdf = nutzer->prog + "BRIEF.pdf";
    ASSERT_TRUE(wartenAufDatei(pdf)) << ausgabe();
    QThread::msleep(300);
    QProcess p;
    p.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).simplified().contains(text));
}

// "&Versand als E-Mail Anhang": the document typed is saved through "Speichern unter", the send
// window opens with it attached, a recipient and a subject are typed and it goes out through the
// test SMTP server (the sender and server as a user who has sent before left them). What the
// server received carries the saved file, byte for byte, as its attachment (Python's email module
// reads it back).
TEST_F(TextverarbeitungImProgramm, DocumentSentAsMailAttachment)
{
    const QString port = qEnvironmentVariable("TP_SMTP_PORT");
    if (port.isEmpty())
        GTEST_SKIP() << "no SMTP server (scripts/test.sh starts it)";
    ASSERT_TRUE(testenv::writeFile(ordner + "/cfg/TormandPRO/TormandPRO.ini",
                                   "[Options]\nShow Tips at Startup=0\n20=0\n26=1\n"
                                   "[Sender]\nName=Anna Berg\nEmail=anna@example.org\n"
                                   "[SMTP]\nServerName=127.0.0.1\nSeverPort=" + port.toUtf8() + "\n"));
    const QString lesen = starten();
    ASSERT_FALSE(lesen.isEmpty()) << "reading window\n" << ausgabe();
    const QString frame = fensterMit(lesen, {"ctrl+t"}, " Textverarbeitung");
    ASSERT_FALSE(frame.isEmpty()) << "word processor\n" << ausgabe();
    QThread::msleep(500);
    const QString brief = QString::fromUtf8("Anbei der Brief über Köln");
    ASSERT_TRUE(eintippen(frame, brief, 60)) << ausgabe();   // the program owns the clipboard from here on

    // "E&xtras", "&Versand als E-Mail Anhang": first "Speichern unter"
    const QString speichern = fensterMit(frame, {"alt+x", "v"}, "Speichern unter");
    ASSERT_FALSE(speichern.isEmpty()) << "save dialog\n" << ausgabe();
    const QString datei = ordner + "/anhang.txt";
    dateiWaehlen(speichern, datei);
    const QString senden = anzeige.fenster("Neue Nachricht", 20000);
    ASSERT_FALSE(senden.isEmpty()) << "send window\n" << ausgabe();
    ASSERT_TRUE(wartenAufDatei(datei)) << ausgabe();
    // A button's key clicks a moment later, on a timer: the next keys wait until the program has
    // handled it.
    auto abgearbeitet = [this] {
        zwischenablage();
        QThread::msleep(300);
        zwischenablage();
    };
    abgearbeitet();

    // the first page opens on the sender's name; the recipient is the fifth box
    anzeige.tasten(senden, {"Tab", "Tab", "Tab", "Tab"});
    ASSERT_TRUE(eintippen(senden, "bernd@example.org"));
    anzeige.tasten(senden, {"alt+w"});   // "&Weiter >": the subject, the text and the attachments
    abgearbeitet();
    const QString betreff = QString::fromUtf8("Brief über Köln %1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(eintippen(senden, betreff));
    anzeige.tasten(senden, {"alt+w"});   // the server
    abgearbeitet();
    anzeige.tasten(senden, {"alt+f"});   // "&Fertig" sends

    // what the server received, read back by Python's email module
    const QString leser = QStringLiteral(
        "import sys, glob, base64, email, email.policy\n"
        "for p in sorted(glob.glob(sys.argv[1] + '/*.eml')):\n"
        "    m = email.message_from_binary_file(open(p, 'rb'), policy=email.policy.default)\n"
        "    if m['subject'] != sys.argv[2]:\n"
        "        continue\n"
        "    print('AN', m['to'])\n"
        "    for a in m.iter_attachments():\n"
        "        print('ANHANG', a.get_filename(), base64.b64encode(a.get_payload(decode=True)).decode())\n");
    QString empfangen;
    QElapsedTimer uhr;
    uhr.start();
    while (!empfangen.contains("AN ") && uhr.elapsed() < 60000) {
        QProcess py;
        py.start("python3", {"-c", leser, qEnvironmentVariable("TP_SMTP_DIR"), betreff});
        py.waitForFinished(20000);
        empfangen = QString::fromUtf8(py.readAllStandardOutput());
        if (!empfangen.contains("AN "))
            QThread::msleep(300);
    }
    ASSERT_TRUE(empfangen.contains("AN bernd@example.org")) << empfangen.toStdString() << ausgabe();
    const QStringList anhaenge = empfangen.split('\n').filter(QRegularExpression("^ANHANG "));
    ASSERT_EQ(anhaenge.size(), 1) << empfangen.toStdString();
    const QStringList teile = anhaenge[0].split(' ');
    ASSERT_EQ(teile.size(), 3) << empfangen.toStdString();
    EXPECT_EQ(teile[1], "anhang.txt");
    EXPECT_EQ(QByteArray::fromBase64(teile[2].toLatin1()), testenv::readFile(datei));
    EXPECT_TRUE(QString::fromUtf8(testenv::readFile(datei)).contains(brief));
}
