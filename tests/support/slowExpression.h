#pragma once

#include <QString>

// An expression that runs longer than one evaluation may, far below the operation limit: a search through a
// 512 KiB string without end.
inline const QString SlowExpression =
    QStringLiteral("S := \"x\"; FOR I := 1 TO 19 DO S := S + S; WHILE 1 DO X := AnsiPos(\"y\", S); RESULT := ①");
