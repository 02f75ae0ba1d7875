#pragma once
// How gtest prints Qt's strings in failure messages: as text. Included into every test file
// by the build, so that all of them print alike (one definition of the printer).
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }
