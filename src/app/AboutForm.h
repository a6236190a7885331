#pragma once
// The about box: program picture, name, version and (as the version's hint) the system.
#include <QDialog>

#include "util/Language.h"

class QLabel;

namespace lvapp {

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    TAboutForm(QWidget* parent, const QString& caption, const QString& systemText, lv::Language lang);

    // The version line: a fixed prefix, the year and the build's version.
    static QString VersionText(const QString& version, int year, lv::Language lang);

    QLabel* L_Version = nullptr;
};

} // namespace lvapp
