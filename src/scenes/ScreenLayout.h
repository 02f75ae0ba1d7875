#pragma once
// What the screens' layout files share.
#include <QLatin1String>
#include <QObject>

// Names a control after the accessor through which its view finds it.
template <class W>
W* named(W* control, const char* accessor)
{
    control->setObjectName(QLatin1String(accessor));
    return control;
}
