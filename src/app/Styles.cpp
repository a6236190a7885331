/*
 * Defines the named looks as tables of four colours each and turns one of them into a full palette
 * on demand. Find looks up an exact name in the dark table and then in the light one. StylePalette
 * falls back to kStartStyle's look for an unknown name, while ActivateStyle refuses such a name.
 * Activation switches the application to Fusion when another style is active, sets the palette and
 * records the name that ActiveStyleName returns. The two name lists are built once, on first use,
 * in table order.
 */
#include "Styles.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace lvapp {

namespace {

// Each look is four colours: the window, the text area, the text and the accent (selection,
// focus). Everything else of the palette is derived from them, so every name keeps its own face.
struct Look {
    // Compared with a requested name exactly, case included, as Latin-1.
    const char* name;
    // Its lightness alone decides whether Build treats the look as dark.
    QRgb window;
    QRgb base;
    QRgb text;
    QRgb accent;
};

// DarkStyleNames lists these in this order; since Find returns the first match, each name should
// appear once across both tables.
constexpr Look kDark[] = {
    {"Amakrits", 0x3A3632, 0x2A2724, 0xE8DCCB, 0xD2691E},
    {"Aqua Graphite", 0x3B3F42, 0x2D3033, 0xE0E6EA, 0x3FB6C6},
    {"Auric", 0x2E2A24, 0x1F1C18, 0xF0E2B6, 0xD4A017},
    {"Carbon", 0x262626, 0x1A1A1A, 0xD8D8D8, 0x5A8DEE},
    {"Charcoal Dark Slate", 0x2F353B, 0x252A2F, 0xDDE3E8, 0x7A8C99},
    {"Cobalt XEMedia", 0x1E2A44, 0x15203A, 0xDCE6F5, 0x3D7BFF},
    {"CopperDark", 0x33302E, 0x272422, 0xEADBD0, 0xB87333},
    {"Glossy 2", 0x2B2F36, 0x1E2228, 0xF2F2F2, 0x8AB4F8},
    {"Glow", 0x1C1C24, 0x121218, 0xE6E6FA, 0x00C8E6},
    {"Golden Graphite", 0x3C3C3C, 0x2E2E2E, 0xECECEC, 0xE0B040},
    {"Jet", 0x141414, 0x0A0A0A, 0xCFCFCF, 0x4A90D9},
    {"Madison Dark", 0x2C3340, 0x222834, 0xE2E8F0, 0x6E9BD1},
    {"Material Black Pearl", 0x1E2329, 0x161A1F, 0xE4E7EB, 0x26A69A},
    {"Material Oxford Blue", 0x263245, 0x1C2636, 0xDDE4EE, 0x5C9DFF},
    {"Metropolis UI Black", 0x1D1D1D, 0x111111, 0xFFFFFF, 0xF09609},
    {"Metropolis UI Blue", 0x1B3A5C, 0x122B45, 0xF0F6FC, 0x1BA1E2},
    {"Metropolis UI Dark", 0x2D2D30, 0x1E1E1E, 0xF1F1F1, 0x007ACC},
    {"Metropolis UI Green", 0x1E3B2A, 0x142B1E, 0xEAF5EE, 0x339933},
    {"Obsidian", 0x23262A, 0x181A1D, 0xC9D1D9, 0x8B5CF6},
    {"Onyx Blue", 0x202733, 0x171C25, 0xD6DEEA, 0x2F80ED},
    {"Ruby Graphite", 0x3A3A3C, 0x2C2C2E, 0xEDEDED, 0xC0203A},
    {"Tablet Light", 0x4A4D52, 0x3B3E42, 0xF5F5F5, 0x9ACD32},
    {"TabletDark", 0x303236, 0x24262A, 0xE8E8E8, 0x6CB33F},
    {"Vapor", 0x2A2238, 0x1F192B, 0xF0E6FF, 0xFF71CE},
    {"Windows10 BlackPearl", 0x1F232A, 0x161A20, 0xE6E9EE, 0x0078D7},
    {"Windows10 Blue", 0x1F3550, 0x17293F, 0xEAF1FA, 0x2B88D8},
    {"Windows10 Dark", 0x2B2B2B, 0x202020, 0xF0F0F0, 0x0063B1},
    {"Windows10 Green", 0x1F3A2E, 0x172C23, 0xE8F4EE, 0x10893E},
    {"Windows10 OxfordBlue", 0x24304A, 0x1B2539, 0xE3E9F4, 0x4C7FD9},
    {"Windows10 Purple", 0x33284A, 0x281F3A, 0xEEE8F8, 0x8764B8},
    {"Windows10 SlateGray", 0x3A424B, 0x2E353D, 0xE7ECF0, 0x708090},
};

// Searched after kDark and listed by LightStyleNames in this order; kStartStyle is one of these
// names.
constexpr Look kLight[] = {
    {"Amethyst Kamri", 0xE9E3F0, 0xFFFFFF, 0x2A2233, 0x8E6BB8},
    {"Aqua Light Slate 2", 0xE4ECF0, 0xF7FAFC, 0x1F2A30, 0x2AA7B8},
    {"Clear Day", 0xEAF3FB, 0xFFFFFF, 0x1A2B3C, 0x3399FF},
    {"Copper", 0xF2E6DA, 0xFFFBF7, 0x3A2A1E, 0xB87333},
    {"Coral", 0xFBE9E4, 0xFFFFFF, 0x3B2420, 0xFF7F50},
    {"Cyan Dusk", 0xDDEEF0, 0xF4FBFC, 0x17333A, 0x008B9A},
    {"Cyan Night", 0xD3E6EA, 0xEEF7F9, 0x112A30, 0x006C7A},
    {"Diamond", 0xF4F6F8, 0xFFFFFF, 0x20262C, 0x5B7C99},
    {"Emerald", 0xE3F2EA, 0xFAFFFC, 0x143322, 0x2E8B57},
    {"Emerald Light Slate", 0xE6EEEA, 0xF8FBF9, 0x1E2B25, 0x3AA374},
    {"Iceberg Classico", 0xE8F0F6, 0xFFFFFF, 0x1B2836, 0x6AA6D8},
    {"Lavender Classico", 0xECE8F5, 0xFFFFFF, 0x2A2540, 0x7B68EE},
    {"Light", 0xF7F7F7, 0xFFFFFF, 0x000000, 0x3875D7},
    {"Luna", 0xECE9D8, 0xFFFFFF, 0x000000, 0x316AC5},
    {"Material Pattens Blue", 0xDCEBF7, 0xF5FAFE, 0x1A2A3A, 0x1E88E5},
    {"Material White Smoke", 0xF5F5F5, 0xFFFFFF, 0x212121, 0x607D8B},
    {"Material White Texture", 0xF2F0EB, 0xFDFCF9, 0x2B2A27, 0x8D6E63},
    {"Radiant", 0xFFF6E0, 0xFFFFFF, 0x3A2E10, 0xFFA000},
    {"Sapphire Kamri", 0xE2E8F3, 0xFFFFFF, 0x1B2440, 0x0F52BA},
    {"Silver", 0xDCDCDC, 0xF8F8F8, 0x1E1E1E, 0x808890},
    {"Sky 2", 0xE1F0FC, 0xFFFFFF, 0x102030, 0x4FA3E0},
    {"Slate Classico", 0xE0E4E8, 0xF9FAFB, 0x22282E, 0x5A6B7C},
    {"Smokey Quartz Kamri", 0xE8E2DC, 0xFCFAF8, 0x2E2822, 0x8A6F5A},
    {"Sterling", 0xE6E8EA, 0xFFFFFF, 0x25282B, 0x6E7F91},
    {"Turquoise Gray", 0xE2EAEA, 0xFBFDFD, 0x203030, 0x30B0A8},
    {"Wedgewood Light", 0xE3EAF2, 0xFFFFFF, 0x1E2A3A, 0x4E7FAF},
    {"Windows", 0xF0F0F0, 0xFFFFFF, 0x000000, 0x3399FF},
    {"Windows10", 0xF3F3F3, 0xFFFFFF, 0x1A1A1A, 0x0078D7},
    {"Windows10 Office Light", 0xF3F2F1, 0xFFFFFF, 0x201F1E, 0xD83B01},
    {"Windows10 WhiteSmoke", 0xF5F5F5, 0xFCFCFC, 0x1E1E1E, 0x2D7D9A},
};

QStringList Names(const Look* begin, const Look* end)
{
    QStringList names;
    // Read as Latin-1, the same way Find compares, so every listed name finds its look.
    for (const Look* l = begin; l != end; ++l)
        names << QString::fromLatin1(l->name);
    return names;
}

const Look* Find(const QString& name)
{
    for (const Look& l : kDark)
        if (name == QLatin1String(l.name))
            return &l;
    for (const Look& l : kLight)
        if (name == QLatin1String(l.name))
            return &l;
    // nullptr for an unknown or empty name.
    return nullptr;
}

QColor Mix(QColor a, QColor b, double t)
{
    // Linear blend per channel with alpha dropped: t = 0 gives a, t = 1 gives b; channels 0.2 and
    // 0.8 at t = 0.25 give 0.35.
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

QPalette Build(const Look& look)
{
    const QColor window(look.window), base(look.base), text(look.text), accent(look.accent);
    // HSL lightness runs from 0 to 255, so below 128 means the window colour is in its darker
    // half.
    const bool dark = window.lightness() < 128;
    // Buttons lie 8% of the way from the window colour towards the text colour, so they differ
    // slightly from the window in both kinds of look.
    const QColor button = Mix(window, text, 0.08);
    // qGray weighs the accent's channels into one grey; above 150 the accent counts as light and
    // gets black selected text, otherwise white.
    const QColor onAccent = qGray(look.accent) > 150 ? QColor(Qt::black) : QColor(Qt::white);
    // Disabled text lies 55% of the way towards the window colour, so it fades towards the
    // background.
    const QColor disabledText = Mix(text, window, 0.55);

    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    // Alternate rows lie halfway between the text-area colour and the window colour.
    p.setColor(QPalette::AlternateBase, Mix(base, window, 0.5));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::PlaceholderText, disabledText);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, dark ? QColor(Qt::white) : QColor(Qt::red));
    // In dark looks Light is derived from the button colour, so it stays just above it; light
    // looks use white.
    p.setColor(QPalette::Light, dark ? button.lighter(135) : QColor(Qt::white));
    // Midlight is read back from the palette, so Light has to be set before this line.
    p.setColor(QPalette::Midlight, Mix(button, p.color(QPalette::Light), 0.5));
    // darker(130) divides the colour's value by 1.3 (a value of 200 becomes about 154); dark looks
    // use the stronger factors.
    p.setColor(QPalette::Mid, button.darker(dark ? 130 : 115));
    p.setColor(QPalette::Dark, button.darker(dark ? 160 : 140));
    p.setColor(QPalette::Shadow, dark ? QColor(0, 0, 0) : button.darker(200));
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, onAccent);
    // Links are lightened in dark looks; visited links blend 40% of the way towards the text
    // colour.
    p.setColor(QPalette::Link, dark ? accent.lighter(130) : accent);
    p.setColor(QPalette::LinkVisited, Mix(accent, text, 0.4));
    // Tooltips take the text area's colours.
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    // Only the Disabled group gets the faded text; the Active and Inactive groups keep the look's
    // own text colour.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Highlight, Mix(accent, window, 0.5));
    // The sung syllable is shown as a selection in a view that rarely has the focus.
    p.setColor(QPalette::Inactive, QPalette::Highlight, accent);
    // The same readable text colour as for the active selection.
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, onAccent);
    return p;
}

QString& ActiveName()
{
    // Empty until the first successful ActivateStyle; a function-local static, so it is made on
    // first use.
    static QString name;
    return name;
}

} // namespace

const QStringList& DarkStyleNames()
{
    // Built once on the first call and kept for the rest of the run.
    static const QStringList names = Names(std::begin(kDark), std::end(kDark));
    return names;
}

const QStringList& LightStyleNames()
{
    static const QStringList names = Names(std::begin(kLight), std::end(kLight));
    return names;
}

bool IsStyleName(const QString& name) { return Find(name) != nullptr; }

QPalette StylePalette(const QString& name)
{
    const Look* look = Find(name);
    // kStartStyle is in kLight, so the fallback lookup always finds a look.
    return Build(look ? *look : *Find(kStartStyle));
}

bool ActivateStyle(const QString& name)
{
    if (!IsStyleName(name))
        return false;
    // Fusion is set only when another style is active, so repeated activations keep the style
    // object they already have.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(StylePalette(name));
    // Recorded only after the palette is set, and only for a known name.
    ActiveName() = name;
    return true;
}

QString ActiveStyleName() { return ActiveName(); }

} // namespace lvapp
