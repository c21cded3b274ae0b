#pragma once
// The GUI application a fuzz target needs for text layout and pictures, made on the first input
// (offscreen unless QT_QPA_PLATFORM says otherwise). Qt's messages are silenced: broken input
// makes the decoders talk, which is expected here.
#include <QGuiApplication>

inline void fuzzAnwendung(const char *name)
{
    static QGuiApplication *app = [name] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        static QByteArray programm(name);
        static int argc = 1;
        static char *argv[] = {programm.data(), nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}
