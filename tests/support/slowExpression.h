#pragma once

#include <QString>

// An expression that runs longer than one evaluation may, far below the operation limit: a search through a
// 512 KiB string without end.
inline const QString SlowExpression =
    QStringLiteral("S := \"x\"; FOR I := 1 TO 19 DO S := S + S; WHILE 1 DO X := AnsiPos(\"y\", S); RESULT := ①");

// An expression the engine refuses to compile, for every draw alike: the indexes of its 4 MiB string literal take
// more than the memory one evaluation may hold while it compiles.
inline QString refusedExpression()
{
    return QStringLiteral("①+Length(\"") + QString(4 * 1024 * 1024, u'x') + QStringLiteral("\")");
}
