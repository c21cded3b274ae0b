/*
 * Checks that, once Qt_Texte_deutsch has installed a translator on the application, key names come
 * out in German. Both strings are read first. The translator is then removed and deleted before
 * the checks, so later tests get Qt's own texts.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeySequence>
#include <QTranslator>

#include "common/QtDeutsch.h"

using gemeinsam::Qt_Texte_deutsch;

// Menus show their keys the German way once Qt's German texts are loaded.
TEST(QtDeutsch, TastennamenImMenueDeutsch)
{
    QTranslator *t = Qt_Texte_deutsch(*qApp);
    if (!t)
        GTEST_SKIP() << "Qt's German translation (qt6-translations-l10n) is not installed";
    const QString strgO = QKeySequence(Qt::CTRL | Qt::Key_O).toString(QKeySequence::NativeText);
    const QString umschaltEntf = QKeySequence(Qt::SHIFT | Qt::Key_Delete).toString(QKeySequence::NativeText);
    QCoreApplication::removeTranslator(t);
    delete t;
    EXPECT_EQ(strgO, QStringLiteral("Strg+O"));
    EXPECT_EQ(umschaltEntf, QStringLiteral("Umschalt+Entf"));
}
