/*
 * Builds a fixed-size about dialog: the program picture on the left, the title, a one-line purpose
 * and the version line on the right, and an OK button below. The purpose and version texts follow
 * the chosen language, and the system text shows only as the version line's tooltip. VersionText
 * is static and depends on nothing else in the dialog.
 */
#include "AboutForm.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "Logo.h"

#ifndef LYRA_VERSION
// With no version given by the build, the empty text makes VersionText fall back to the
// unknown-version line.
#define LYRA_VERSION ""
#endif

namespace lvapp {

QString TAboutForm::VersionText(const QString& version, int year, lv::Language lang)
{
    const QString prefix = QStringLiteral("© Veltrano ") + QString::number(year);
    // Only an empty version takes the fallback; any other text, however short, is shown after " -
    // Version ".
    if (version.isEmpty())
        return prefix + QString::fromStdString(lv::Pick(lang, " - unbekannte Version!", " - unknown Version!"));
    return prefix + QStringLiteral(" - Version ") + version;
}

TAboutForm::TAboutForm(QWidget* parent, const QString& caption, const QString& systemText, lv::Language lang)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(caption);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Logo"));
    // The picture is requested at 96 logical pixels and the widget's device pixel ratio, so it can
    // be drawn sharp on high-density screens.
    picture->setPixmap(ProgramPicture(96, devicePixelRatioF()));
    picture->setAlignment(Qt::AlignTop);

    auto* title = new QLabel(QStringLiteral("Lyravane 2"), this);
    title->setObjectName(QStringLiteral("L_Title"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(28);
    titleFont.setBold(true);
    title->setFont(titleFont);

    auto* purpose = new QLabel(QString::fromStdString(lv::Pick(
                                   lang, "Liedtexte und Akkorde aus Midifiles – zum Mitsingen und Mitspielen.",
                                   "Lyrics and chords from MIDI files – to sing and play along.")),
                               this);
    purpose->setWordWrap(true);

    // The year comes from the current date each time the dialog is built, not from the build.
    L_Version = new QLabel(VersionText(QStringLiteral(LYRA_VERSION), QDate::currentDate().year(), lang), this);
    L_Version->setObjectName(QStringLiteral("L_Version"));
    L_Version->setToolTip(systemText);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Btn_OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(purpose);
    text->addStretch(1);
    text->addWidget(L_Version);
    auto* row = new QHBoxLayout;
    row->addWidget(picture);
    row->addSpacing(16);
    row->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(20, 20, 20, 16);
    all->addLayout(row, 1);
    all->addLayout(buttons);

    // The fixed 410 by 274 size is scaled by the screen's logical DPI over 96: at 144 DPI the
    // factor is 1.5, giving 615 by 411. Without a screen the factor stays 1.
    const QScreen* s = screen();
    const double factor = s ? s->logicalDotsPerInch() / 96.0 : 1.0;
    setFixedSize(static_cast<int>(410 * factor), static_cast<int>(274 * factor));
}

} // namespace lvapp
