/*
 * Keeps at most one Qt translator installed, held in a function-local static so that each call can
 * first remove the one put in before.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace lvapp {

bool UseQtTranslations(lv::Language lang)
{
    // The translator must outlive its installation, so it is released only after removeTranslator
    // has taken it out.
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (lang != lv::Language::German)
        return true;
    auto translator = std::make_unique<QTranslator>();
    // "qt_de" gathers the catalogues of every Qt module the program uses.
    if (!translator->load(QLocale(QLocale::German), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

} // namespace lvapp
