#pragma once
// The song library beside the page: a search field that searches titles, artists and words as
// the user types, filters for key and tempo, and the songs found, best first, each with its
// artist, key, tempo, length and the words around the match. Enter or a double-click opens a
// song, "+" (or the context menu) adds it to the set list; both are the main window's, which the
// dock calls through its hooks. While a scan runs, the dock says how far it got.
//
// Threading: GUI thread only.
#include <QDockWidget>
#include <QTimer>
#include <functional>

#include "library/LibraryScan.h"
#include "library/LibrarySearch.h"
#include "util/Language.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QSpinBox;

namespace lvapp {

class SongLibrary;

class TLibraryDock : public QDockWidget {
    Q_OBJECT
public:
    // The data every result row carries besides its text (title and artist).
    enum Role { PathRole = Qt::UserRole, TitleRole, ArtistRole, DetailsRole, SnippetRole };
    // How long typing pauses before the search runs, in ms.
    static constexpr int kTypingPause = 150;
    static constexpr int kMaxResults = 200;

    TLibraryDock(lv::Language lang, SongLibrary& library, QWidget* parent);

    // Searches now with what the field and the filters say.
    void RunSearch();
    // The search field takes the keyboard, its text selected for typing anew.
    void FocusSearch();
    // The file of the current result; empty when there is none.
    QString CurrentPath() const;

    // -- hooks the main window fills
    std::function<void(const QString&)> OnOpen;         // Enter or double-click on a result
    std::function<void(const QString&)> OnAddToSetList; // "+" or the context menu
    std::function<void()> OnClosed;                     // the dock's own close button

    QLineEdit* LibrarySearch = nullptr;
    QComboBox* LibraryKey = nullptr;
    QSpinBox* LibraryTempoMin = nullptr;
    QSpinBox* LibraryTempoMax = nullptr;
    QListWidget* LibraryResults = nullptr;
    QLabel* LibraryStatus = nullptr;
    QMenu* LibraryPopup = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString Text(const char* german, const char* english) const;
    lv::library::SearchRequest Request() const;
    void ShowHits(const lv::library::SearchResult& result, bool browsing);
    void ShowScanProgress(const lv::library::ScanProgress& progress);
    void MoveCurrent(int step);
    void OpenCurrent();
    void AddCurrent();

    lv::Language lang_;
    SongLibrary& library_;
    QTimer typingPause_;
};

} // namespace lvapp
