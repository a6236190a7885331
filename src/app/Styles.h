#pragma once
// The named looks of the program: one Fusion palette per name, dark names dark, light names light.
#include <QPalette>
#include <QString>
#include <QStringList>

namespace lvapp {

const QStringList& DarkStyleNames();
const QStringList& LightStyleNames();
inline const QString kStartStyle = QStringLiteral("Sapphire Kamri");

bool IsStyleName(const QString& name);
// The palette of a named look; an unknown name gives the start look's palette.
QPalette StylePalette(const QString& name);
// Activates a named look for the whole application; false (and nothing changes) for an unknown
// name, which the program itself never stores but a hand-edited settings file may hold.
bool ActivateStyle(const QString& name);
// The name of the active look.
QString ActiveStyleName();

} // namespace lvapp
