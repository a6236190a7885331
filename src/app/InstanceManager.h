#pragma once
// One running program per user: a second start hands its command-line arguments to the first
// over a local socket and ends.
//
// The lock file decides who is first (it survives a crash: a lock whose process is gone is taken
// over). The first instance listens on a local socket that only its own user may reach; the
// second sends its arguments as text, one per line ending in CR LF, and waits for the answer 1.
// A message is a 4-byte big-endian length and that many bytes of UTF-8.
//
// Threading: GUI thread only.
#include <functional>
#include <memory>

#include <QByteArray>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

namespace lvapp {

class InstanceManager : public QObject {
    Q_OBJECT
public:
    // Largest hand-over text accepted; a list of file names never comes near it.
    static constexpr int kMaxHandOver = 64 * 1024;

    explicit InstanceManager(QString key = DefaultKey(), QObject* parent = nullptr);
    ~InstanceManager() override;

    // The name of the lock and the socket: the program's name and the user's.
    static QString DefaultKey();

    // True for the first instance, which then listens. A second instance hands `arguments`
    // over (when there are any) and gets false: it should end.
    bool Claim(const QStringList& arguments);

    // The first instance's hand-over receiver. Texts that arrive before it is set are kept and
    // the last one is passed on when it is set.
    void SetHandOverHandler(std::function<void(const QString& text)> handler);
    QString LastText() const { return lastText_; }

    // The text a second start sends: every argument as an absolute path, each followed by CR LF.
    static QByteArray HandOverText(const QStringList& arguments);
    // Reads a received text: only valid UTF-8 lines without control characters count. Gives the
    // first line whose extension is ".mid", if it names an existing file by an absolute path.
    static QString FirstMidiFile(const QString& text);
    // Decodes received bytes; empty optional-like result (isNull) for anything but clean text.
    static QString DecodeText(const QByteArray& bytes, bool* ok);

private:
    void Accept();
    void Deliver(const QString& text);
    bool SendToFirst(const QByteArray& text);

    QString key_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void(const QString&)> handler_;
    QString lastText_;
    bool pending_ = false;
};

} // namespace lvapp
