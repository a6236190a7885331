/*
 * A dialog that mirrors the SynthHost's SoundFont state and passes the user's changes back to it.
 * Refresh pulls the name, file, loading state and the reverb and chorus settings from the host.
 * The check boxes write straight through host_.SetReverb and SetChorus. The button asks for a
 * file, hands it to host_.ChooseSoundFont and refreshes. The host also calls ShowLoading itself
 * when a load starts or ends.
 */
#include "SynthForm.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "AppSettings.h"
#include "Dialogs.h"
#include "NamedWidgets.h"
#include "SynthHost.h"
#ifdef LYRA_HAVE_SYNTH
#include "SynthText.h"
#endif

namespace lvapp {

TSynthForm::TSynthForm(SynthHost& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint), host_(host)
{
    setObjectName(QStringLiteral("SynthForm"));
    setWindowTitle(QStringLiteral(" SoundFont Synth"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    L_SoundFontName = Named(new QLabel(this), "L_SoundFontName");
    L_SoundFontFile = Named(new QLabel(this), "L_SoundFontFile");
    // The file path can be selected with the mouse, for copying.
    L_SoundFontFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(Text("SoundFont:", "SoundFont:"), L_SoundFontName);
    form->addRow(Text("Datei:", "File:"), L_SoundFontFile);
    layout->addLayout(form);
    Btn_SoundFont = Named(new QPushButton(Text("Andere SoundFont wählen ...", "Choose another SoundFont ..."), this),
                          "Btn_SoundFont");
    layout->addWidget(Btn_SoundFont);
    CB_SynthReverb = Named(new QCheckBox(Text("Hall", "Reverb"), this), "CB_SynthReverb");
    CB_SynthChorus = Named(new QCheckBox(Text("Chorus", "Chorus"), this), "CB_SynthChorus");
    layout->addWidget(CB_SynthReverb);
    layout->addWidget(CB_SynthChorus);
    connect(Btn_SoundFont, &QPushButton::clicked, this, &TSynthForm::Btn_SoundFontClick);
    connect(CB_SynthReverb, &QCheckBox::toggled, this, [this](bool on) { host_.SetReverb(on); });
    connect(CB_SynthChorus, &QCheckBox::toggled, this, [this](bool on) { host_.SetChorus(on); });
    setMinimumWidth(420);
    // Fills the labels and boxes once, before the dialog is first shown.
    Refresh();
}

QString TSynthForm::Text(const char* german, const char* english) const
{
    return QString::fromStdString(lv::Pick(host_.Lang(), german, english));
}

void TSynthForm::Refresh()
{
    ShowLoading(host_.Loading());
    L_SoundFontFile->setText(host_.SoundFontFile());
    // The blockers keep setChecked from emitting toggled, which would call back into the host and
    // store the same setting again.
    const QSignalBlocker r(CB_SynthReverb), c(CB_SynthChorus);
    CB_SynthReverb->setChecked(host_.Settings().SynthReverb);
    CB_SynthChorus->setChecked(host_.Settings().SynthChorus);
}

void TSynthForm::ShowLoading(bool loading)
{
#ifdef LYRA_HAVE_SYNTH
    L_SoundFontName->setText(loading ? QString::fromStdString(lv::LoadingSoundFontCaption(host_.Lang())).trimmed()
                                     : host_.SoundFontName());
#else
    L_SoundFontName->setText(host_.SoundFontName());
#endif
    // The button is off while a load runs, matching host_.ChooseSoundFont, which ignores any path
    // while Loading() is true.
    Btn_SoundFont->setEnabled(!loading);
}

void TSynthForm::Btn_SoundFontClick()
{
    OpenFileRequest request;
    request.Title = Text("SoundFont wählen", "Choose a SoundFont");
    request.Folder = QFileInfo(host_.SoundFontFile()).absolutePath();
    request.Filter = Text("SoundFont (*.sf2 *.sf3);;Alle Dateien (*)", "SoundFont (*.sf2 *.sf3);;All files (*)");
    request.DefaultExtension = QStringLiteral("sf2");
    const QString path = CurrentDialogs().OpenFileName(this, request);
    // An empty path is the cancelled dialog: nothing is stored or loaded.
    if (path.isEmpty())
        return;
    host_.ChooseSoundFont(path);
    // When the engine plays audio, the host has started loading by now, so Refresh shows the
    // loading caption. Otherwise only the setting was stored, and the labels keep showing the file
    // in use.
    Refresh();
}

} // namespace lvapp
