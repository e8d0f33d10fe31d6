#pragma once

#include <QString>

namespace Tavrin {

// True for an http or https address on the maker's host or one of its sub-hosts. Addresses read from the
// settings file are opened only when this holds.
bool isOwnWebAddress(const QString& address);

} // namespace Tavrin
