// Program start: one instance per user, the start look, the settings, the main window.
#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>

#include "AppTitle.h"
#include "InstanceManager.h"
#include "Logo.h"
#include "MainForm.h"
#include "Styles.h"

using namespace lvapp;

namespace {

// Hidden options for making the screenshots of the manual: --screenshot=FILE saves the window
// a moment after start and ends the program; --maximised shows it maximised; --write-icon=FILE
// saves the program picture for the desktop's icon theme.
struct HiddenOptions {
    QString Screenshot;
    QString Icon;
    bool Maximised = false;
};

QStringList TakeHiddenOptions(QStringList args, HiddenOptions& hidden)
{
    QStringList rest;
    for (const QString& arg : args) {
        if (arg.startsWith(QLatin1String("--screenshot=")))
            hidden.Screenshot = arg.mid(13);
        else if (arg.startsWith(QLatin1String("--write-icon=")))
            hidden.Icon = arg.mid(13);
        else if (arg == QLatin1String("--maximised"))
            hidden.Maximised = true;
        else
            rest << arg;
    }
    return rest;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(kApplicationName);
    QApplication::setOrganizationName(kOrganisationName);
    QGuiApplication::setDesktopFileName(QStringLiteral("lyravane"));

    HiddenOptions hidden;
    const QStringList args = TakeHiddenOptions(app.arguments().mid(1), hidden);

    if (!hidden.Icon.isEmpty())
        return ProgramPicture(128).save(hidden.Icon) ? 0 : 1;

    InstanceManager instance;
    if (!instance.Claim(args))
        return 0;

    ActivateStyle(kStartStyle);

    MainFormOptions options;
    options.ProgramFolder = QCoreApplication::applicationDirPath();
    // Names on the command line are made absolute before the program folder becomes current.
    for (const QString& arg : args) {
        const QFileInfo info(arg);
        if (info.suffix().toLower() == QLatin1String("mid") && info.isFile()) {
            options.FileToOpen = info.absoluteFilePath();
            break;
        }
    }

    const SettingsReadResult stored = ReadSettingsAtStart(options.ProgramFolder);
    TMainForm form(stored, options);
    instance.SetHandOverHandler([&form](const QString& text) { form.HandOver(text); });
    if (hidden.Maximised) {
        // Without a window manager (a virtual screen) maximising alone would not change the size.
        form.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        form.showMaximized();
    }
    else
        form.show();

    if (!hidden.Screenshot.isEmpty()) {
        QTimer::singleShot(1500, &form, [&form, &hidden] {
            form.grab().save(hidden.Screenshot);
            QApplication::exit(0);
        });
    }
    return app.exec();
}
