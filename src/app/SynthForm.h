#pragma once
// The synthesizer window: the SoundFont's name and file, a button to choose another .sf2/.sf3
// file (stored as SoundFontFile and loaded at once), and the reverb and chorus switches.
//
// Threading: GUI thread only.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace lvapp {

class SynthHost;

class TSynthForm : public QDialog {
    Q_OBJECT
public:
    TSynthForm(SynthHost& host, QWidget* parent);

    // Shows the SoundFont in use and the switches as they are.
    void Refresh();
    // The loading text in place of the name while a SoundFont loads.
    void ShowLoading(bool loading);

    QLabel* L_SoundFontName = nullptr;
    QLabel* L_SoundFontFile = nullptr;
    QPushButton* Btn_SoundFont = nullptr;
    QCheckBox* CB_SynthReverb = nullptr;
    QCheckBox* CB_SynthChorus = nullptr;

private:
    void Btn_SoundFontClick();
    QString Text(const char* german, const char* english) const;
    SynthHost& host_;
};

} // namespace lvapp
