#pragma once
// The text of the error an operation raises; empty when it raises none.

#include "numbers.h"

#include <QString>

#include <functional>

inline QString ErrorOf(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const tevrin::Error &e) {
        return QString::fromStdString(e.Text());
    }
    return {};
}
