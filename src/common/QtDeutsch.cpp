/*
 * Loads Qt's German translation from Qt's translations folder and installs it for the application.
 */
#include "common/QtDeutsch.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace gemeinsam {

QTranslator *Qt_Texte_deutsch(QCoreApplication &app)
{
    auto *uebersetzung = new QTranslator(&app);
    if (!uebersetzung->load(QStringLiteral("qtbase_de"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(uebersetzung)) {
        // On a failed load or install, the translator is deleted at once rather than left with the
        // application.
        delete uebersetzung;
        return nullptr;
    }
    return uebersetzung;
}

} // namespace gemeinsam
