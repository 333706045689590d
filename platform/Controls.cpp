#include "Controls.h"

#include "LayoutReader.h"

void registerStandardControls(ClassRegistry& registry)
{
    registry.add<TForm>(QStringLiteral("TForm"));
    registry.add<TLabel>(QStringLiteral("TLabel"));
    registry.add<TEdit>(QStringLiteral("TEdit"));
    registry.add<TComboBox>(QStringLiteral("TComboBox"));
    registry.add<TCheckBox>(QStringLiteral("TCheckBox"));
    registry.add<TButton>(QStringLiteral("TButton"));
    registry.add<TMemo>(QStringLiteral("TMemo"));
    registry.add<TStatusBar>(QStringLiteral("TStatusBar"));
    registry.add<TMainMenu>(QStringLiteral("TMainMenu"));
    registry.add<TMenuItem>(QStringLiteral("TMenuItem"));
    registry.add<TUpDown>(QStringLiteral("TUpDown"));
}
