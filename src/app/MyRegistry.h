#pragma once
// The settings component and the one-value operations the rest of the program uses.
//
// On Windows the values live in the per-user registry key SOFTWARE\Veltrano\Lyravane 2; elsewhere
// QSettings keeps the same names in its native INI file ($XDG_CONFIG_HOME/Veltrano/Lyravane 2.conf).
// Each operation opens the store, does one thing and closes it again, so no handle stays open.
//
// Threading: GUI thread only.
#include <functional>
#include <memory>
#include <optional>

#include <QSettings>
#include <QString>

namespace lvapp {

enum class HKeys {
    kHKEY_CLASSES_ROOT,
    kHKEY_CURRENT_USER,
    kHKEY_LOCAL_MACHINE,
    kHKEY_USERS,
    kHKEY_CURRENT_CONFIG,
    kHKEY_DYN_DATA
};

// Error report hook: IsBox tells whether the error deserves a message box.
using TMyRegistryError = std::function<void(bool IsBox, const QString& EMessage)>;

class TMyRegistry {
public:
    TMyRegistry();
    ~TMyRegistry();
    TMyRegistry(const TMyRegistry&) = delete;
    TMyRegistry& operator=(const TMyRegistry&) = delete;

    QString RegPath;
    HKeys RootKey = HKeys::kHKEY_LOCAL_MACHINE;
    bool CanCreate = false;
    TMyRegistryError OnError;

    void Open();
    void Close();
    bool IsOpen() const { return settings_ != nullptr; }

    bool ValueExists(const QString& Section, const QString& Ident);
    bool KeyExists(const QString& Section, const QString& Ident);
    QString ReadString(const QString& Section, const QString& Ident, const QString& Default);
    int ReadInteger(const QString& Section, const QString& Ident, int Default);
    bool ReadBool(const QString& Section, const QString& Ident, bool Default);
    void WriteString(const QString& Group, const QString& Ident, const QString& Value);
    void WriteInteger(const QString& Group, const QString& Ident, int Value);
    void WriteBool(const QString& Group, const QString& Ident, bool Value);
    void DeleteKey(const QString& Section, const QString& Ident);
    void DeleteValue(const QString& Section, const QString& Ident);

    // Where the values live (the INI file, or the registry key on Windows); for messages and tests.
    QString FileName() const;

private:
    void Report(bool isBox, const QString& message);
    QString Key(const QString& section, const QString& ident) const;
    bool Ready(bool forWriting);
    void Flush();

    std::unique_ptr<QSettings> settings_;
};

// The settings key of the program, in the two spellings the operations below use.
inline const QString kReadRegPath = QStringLiteral("\\SOFTWARE\\Veltrano\\Lyravane 2\\");
inline const QString kWriteRegPath = QStringLiteral("SOFTWARE\\Veltrano\\Lyravane 2\\");

// One-value operations: each creates a TMyRegistry, opens it, does one thing, frees it.
bool KeyInRegistry(const QString& Key);
bool ReadBoolFromReg(const QString& Key, bool DefValue);
int ReadIntFromReg(const QString& Key, int DefValue);
QString ReadStrFromReg(const QString& Key, const QString& DefValue);
void WriteBoolToReg(const QString& Key, bool Contens);
void WriteIntToReg(const QString& Key, int Contens);
void WriteStrToReg(const QString& Key, const QString& Contens);

// Reals are kept as text in the user's number format.
QString RealToText(double value);
// Reads a real written by RealToText; falls back to the C number format so a change of the
// locale's decimal separator does not lose the value.
std::optional<double> TextToReal(const QString& text);

} // namespace lvapp
